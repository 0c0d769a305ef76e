#include "platform/contacts/contact_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_device.h"
#include "tests/support/vcards.h"

namespace {

using platform::ContactStore;

class Contacts : public ::testing::Test {
  protected:
    Contacts() {
        test::write_contact(device_, "anna.vcf", test::vcard("Anna", "+1 (555) 123-4567"));
        test::write_contact(device_, "bob.VCF", test::vcard("Bob", "555-0100", "BOBPICTURE"));
        test::write_contact(device_, "notes.txt", test::vcard("Text", "999"));
    }
    test::TempDevice device_;
};

TEST_F(Contacts, NumbersMatchAsAPhoneMatchesThem) {
    const ContactStore store(L"\\Contacts");
    EXPECT_EQ(store.file_count(), 2u);
    struct Case {
        std::wstring number;
        bool found;
        std::wstring name;
    };
    const std::vector<Case> cases = {
        {L"+1 (555) 123-4567", true, L"Anna"},
        {L"15551234567", true, L"Anna"},
        {L"1-555-123-4567", true, L"Anna"},
        {L"5550100", true, L"Bob"},
        {L"5551234567", true, L"Anna"},  // the national form
        {L"5551234568", false, L""},
        {L"999", false, L""},  // not a .vcf
        {L"", false, L""},
        {L"private", false, L""},
    };
    for (const Case& c : cases) {
        std::uint32_t id = 0;
        std::wstring name;
        EXPECT_EQ(store.find_by_phone(c.number, &id, &name), c.found)
            << std::string(c.number.begin(), c.number.end());
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(id != 0, c.found);
    }
}

TEST_F(Contacts, PicturesAreBoundedBeforeTheyAreDecoded) {
    test::write_contact(device_, "c.vcf", test::vcard("C", "1", std::string(200000, 'c')));
    test::write_contact(device_, "d.vcf", test::vcard("D", "2", std::string(200001, 'd')));
    const ContactStore store(L"\\Contacts");
    std::vector<std::uint8_t> bytes;
    std::uint32_t id = 0;

    ASSERT_TRUE(store.find_by_phone(L"1", &id, nullptr));
    EXPECT_EQ(store.picture(id, 200000, &bytes), ContactStore::Picture::ok);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(200000, 'c'));

    ASSERT_TRUE(store.find_by_phone(L"2", &id, nullptr));
    EXPECT_EQ(store.picture(id, 200000, &bytes), ContactStore::Picture::too_large);
    EXPECT_TRUE(bytes.empty());

    ASSERT_TRUE(store.find_by_phone(L"5550100", &id, nullptr));
    EXPECT_EQ(store.picture(id, 200000, &bytes), ContactStore::Picture::ok);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BOBPICTURE");

    ASSERT_TRUE(store.find_by_phone(L"15551234567", &id, nullptr));
    EXPECT_EQ(store.picture(id, 200000, &bytes), ContactStore::Picture::none);
    EXPECT_EQ(store.picture(0, 200000, &bytes), ContactStore::Picture::none);
    EXPECT_EQ(store.picture(99, 200000, &bytes), ContactStore::Picture::none);
}

TEST_F(Contacts, AnAddressBookInOneFileGivesEachContactItsOwnPicture) {
    // Exported as one file, as phones do; Anna has no picture. The closest
    // match wins over an earlier contact: the whole number over the one with
    // only the subscriber's number, and that number written alike over it.
    test::write_contact(device_, "book.vcf",
                        test::vcard("Anna", "+49 171 1111111") +
                            test::vcard("Bob", "+49 171 2222222", "BOB") +
                            test::vcard("Bob's office", "2222222", "OFFICE") +
                            test::vcard("Carl", "0171 3333333", "CARL"));
    struct Case {
        std::wstring number;
        std::wstring name;
        ContactStore::Picture result;
        std::string picture;
    };
    const std::vector<Case> cases = {
        {L"+491711111111", L"Anna", ContactStore::Picture::none, ""},
        {L"+491712222222", L"Bob", ContactStore::Picture::ok, "BOB"},
        {L"0171 2222222", L"Bob", ContactStore::Picture::ok, "BOB"},
        {L"2222222", L"Bob's office", ContactStore::Picture::ok, "OFFICE"},
        {L"0049 171 3333333", L"Carl", ContactStore::Picture::ok, "CARL"},
        {L"555-0100", L"Bob", ContactStore::Picture::ok, "BOBPICTURE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number.begin(), c.number.end()));
        std::uint32_t id = 0;
        std::wstring name;
        const ContactStore store(L"\\Contacts");
        ASSERT_TRUE(store.find_by_phone(c.number, &id, &name));
        EXPECT_EQ(name, c.name);
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(store.picture(id, 200000, &bytes), c.result);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.picture);
        // A store that did not look the number up finds the same contact by its id.
        EXPECT_EQ(ContactStore(L"\\Contacts").picture(id, 200000, &bytes), c.result);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.picture);
    }
}

TEST_F(Contacts, TheFoundContactsPictureIsTheOneReadWhenItWasFound) {
    // The lookup keeps the picture, so a file changed in between is not read
    // again: the picture stays that of the contact whose name was given.
    const ContactStore store(L"\\Contacts");
    std::uint32_t id = 0;
    ASSERT_TRUE(store.find_by_phone(L"5550100", &id, nullptr));
    test::write_contact(device_, "bob.VCF", test::vcard("Robert", "555-0100", "ROBERT"));
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(store.picture(id, 200000, &bytes), ContactStore::Picture::ok);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BOBPICTURE");
}

TEST_F(Contacts, OversizedFilesAndFoldersArePassedOver) {
    test::write_contact(
        device_, "huge.vcf",
        test::vcard("Huge", "777") + std::string(ContactStore::max_file_bytes, ' '));
    test::write_host_file(device_.host("Contacts/dir.vcf/x"), "");
    const ContactStore store(L"\\Contacts");
    std::uint32_t id = 0;
    EXPECT_FALSE(store.find_by_phone(L"777", &id, nullptr));
    EXPECT_TRUE(store.find_by_phone(L"5550100", &id, nullptr));
    EXPECT_EQ(ContactStore(L"\\Missing").file_count(), 0u);
}

TEST_F(Contacts, TheModuleFunctionsCheckTheirArguments) {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(platform::find_matching_contact(nullptr, L"1", 1, &id, nullptr),
              platform::contacts_invalid_argument);
    EXPECT_EQ(platform::read_contact_picture(nullptr, 1, 10, &bytes),
              platform::contacts_invalid_argument);
    ContactStore* store = platform::open_contact_store();
    EXPECT_EQ(platform::find_matching_contact(store, L"5550100", 0, &id, nullptr),
              platform::contacts_invalid_argument);
    EXPECT_EQ(platform::find_matching_contact(store, L"5550100", 1, &id, nullptr),
              platform::contacts_ok);
    EXPECT_EQ(platform::read_contact_picture(store, id, 5, &bytes), platform::contacts_too_large);
    platform::close_contact_store(store);
}

TEST(ContactsConfig, TheFolderComesFromTheDeviceConfiguration) {
    test::TempDevice device;
    test::write_host_file(device.host("People/x.vcf"), test::vcard("X", "42"));
    device.write_device_ini("[system]\ncontacts = People\n");
    ContactStore* store = platform::open_contact_store();
    std::uint32_t id = 0;
    EXPECT_EQ(platform::find_matching_contact(store, L"42", 1, &id, nullptr),
              platform::contacts_ok);
    platform::close_contact_store(store);
}

}  // namespace
