#include "document/contacts/contacts_session.h"

#include <gtest/gtest.h>

#include "platform/contacts/contact_store.h"
#include "platform/shell/module_table.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"
#include "tests/support/vcards.h"

namespace {

class CallerLookup : public ::testing::Test {
  protected:
    CallerLookup() {
        test::write_contact(device_, "anna.vcf",
                            test::vcard("Anna", "+1 (555) 123-4567", std::string(200000, 'a')));
        test::write_contact(device_, "bob.vcf",
                            test::vcard("Bob", "555 0100", std::string(200001, 'b')));
        test::write_contact(device_, "carl.vcf", test::vcard("Carl", "555 0200"));
    }
    test::TempDevice device_;
};

TEST_F(CallerLookup, FindsTheContactAndItsPicture) {
    struct Case {
        std::wstring number;
        bool found;
        u32 picture_size;
    };
    const std::vector<Case> cases = {
        {L"+1 (555) 123-4567", true, 200000},
        {L"15551234567", true, 200000},
        {L"5550100", true, 0},  // a picture of 200001 bytes is not read
        {L"5550200", true, 0},
        {L"5550300", false, 0},
        {L"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number.begin(), c.number.end()));
        ContactsSession session;
        ASSERT_TRUE(session.is_open());
        u32 id = 0;
        EXPECT_EQ(find_contact_by_phone(session, c.number, id), c.found);
        SharedBuffer picture(4);
        session.read_picture(picture, id);
        EXPECT_EQ(picture.size(), c.picture_size);
        EXPECT_EQ(caller_picture(c.number).size(), c.picture_size);
    }
}

TEST_F(CallerLookup, AMissingLibraryOrStoreSkipsEveryLaterStep) {
    test::LogSwitch log(device_);
    log.set(1);
    {
        const DynamicLibrary missing(L"nosuch.dll");
        ContactsSession session(missing);
        EXPECT_FALSE(session.is_open());
        u32 id = 7;
        EXPECT_FALSE(find_contact_by_phone(session, L"15551234567", id));
        EXPECT_EQ(id, 7u);
        SharedBuffer picture(4);
        session.read_picture(picture, 1);
        EXPECT_EQ(picture.size(), 0u);
    }
    // A library whose store cannot be opened: the lookup never reaches a store.
    platform::add_module(
        L"nostore.dll",
        {{"OpenContactStore", reinterpret_cast<platform::ModuleProc>(
                                  +[]() -> platform::ContactStore* { return nullptr; })},
         {"CloseContactStore",
          reinterpret_cast<platform::ModuleProc>(&platform::close_contact_store)},
         {"FindMatchingContact",
          reinterpret_cast<platform::ModuleProc>(&platform::find_matching_contact)}});
    {
        const DynamicLibrary nostore(L"nostore.dll");
        ContactsSession session(nostore);
        EXPECT_FALSE(session.is_open());
        u32 id = 0;
        EXPECT_FALSE(find_contact_by_phone(session, L"15551234567", id));
        SharedBuffer picture(4);
        session.read_picture(picture, 1);
        EXPECT_EQ(picture.size(), 0u);
    }
    {
        // A library without the lookup.
        const DynamicLibrary partial(L"nostore.dll");
        platform::add_module(L"nostore.dll", {});
        const DynamicLibrary empty(L"nostore.dll");
        ContactsSession session(empty);
        u32 id = 0;
        EXPECT_FALSE(find_contact_by_phone(session, L"1", id));
    }
    platform::remove_module(L"nostore.dll");
    const std::wstring text = log.text();
    EXPECT_NE(text.find(L"find_contact_by_phone: library not valid\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"find_contact_by_phone: bad result\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"find_contact_by_phone: no function\n"), std::wstring::npos);
}

}  // namespace
