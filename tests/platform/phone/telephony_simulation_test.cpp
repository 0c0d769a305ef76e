#include "platform/phone/telephony_simulation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "platform/phone/phone_command.h"
#include "platform/text/utf8.h"
#include "tests/support/temp_device.h"
#include "tests/support/vcards.h"

namespace {

using namespace platform;

// A block of n bytes whose reply header says so.
template <typename Reply>
std::vector<std::uint32_t> block(std::uint32_t bytes) {
    std::vector<std::uint32_t> storage((bytes + 3) / 4 + 1, 0);
    reinterpret_cast<Reply*>(storage.data())->reply.total_size = bytes;
    return storage;
}

std::wstring text_at(const void* base, const TelText& t) {
    std::wstring s(t.size / sizeof(wchar_t), L'\0');
    std::memcpy(&s[0], static_cast<const char*>(base) + t.offset, t.size);
    return s;
}

TEST(TelephonySimulation, RepliesAreNegotiatedBySize) {
    test::TempDevice device;
    TelephonySimulation tel;
    LineAppHandle app = 0;
    std::uint32_t devices = 0;
    ASSERT_EQ(tel.line_initialize(L"test", &app, &devices), tel_ok);
    ASSERT_EQ(devices, 2u);
    std::uint32_t version = 0;
    ASSERT_EQ(tel.line_negotiate_api_version(app, 1, 0x20000, 0x20000, &version), tel_ok);
    EXPECT_EQ(version, 0x20000u);
    EXPECT_EQ(tel.line_negotiate_api_version(app, 1, 0x30000, 0x30001, &version),
              tel_error_incompatible_version);
    EXPECT_EQ(tel.line_negotiate_api_version(app, 2, 0x20000, 0x20000, &version),
              tel_error_bad_device);

    // Too small for the structure: an error that still names the size.
    auto tiny = block<LineDevCaps>(sizeof(TelReply));
    auto* caps = reinterpret_cast<LineDevCaps*>(tiny.data());
    EXPECT_EQ(tel.line_get_dev_caps(app, 1, version, caps), tel_error_structure_too_small);
    const std::uint32_t needed = caps->reply.needed_size;
    EXPECT_EQ(needed, sizeof(LineDevCaps) + sizeof(L"Cellular Line"));

    // The structure alone: its fields, without the texts.
    auto fixed = block<LineDevCaps>(sizeof(LineDevCaps));
    caps = reinterpret_cast<LineDevCaps*>(fixed.data());
    EXPECT_EQ(tel.line_get_dev_caps(app, 1, version, caps), tel_ok);
    EXPECT_EQ(caps->reply.needed_size, needed);
    EXPECT_EQ(caps->reply.used_size, sizeof(LineDevCaps));
    EXPECT_EQ(caps->line_name.size, 0u);

    auto whole = block<LineDevCaps>(needed);
    caps = reinterpret_cast<LineDevCaps*>(whole.data());
    EXPECT_EQ(tel.line_get_dev_caps(app, 1, version, caps), tel_ok);
    EXPECT_EQ(caps->reply.used_size, needed);
    EXPECT_EQ(text_at(caps, caps->line_name), std::wstring(L"Cellular Line") + L'\0');

    LineHandle line = 0;
    ASSERT_EQ(tel.line_open(app, 1, version, line_call_privilege_monitor, &line), tel_ok);
    EXPECT_EQ(tel.open_handles(), 2);
    EXPECT_EQ(tel.line_shutdown(app), tel_ok);
    EXPECT_EQ(tel.open_handles(), 0);
    EXPECT_EQ(tel.line_close(line), tel_error_bad_handle);
}

TEST(TelephonySimulation, CallsOfTheCellularLine) {
    test::TempDevice device;
    TelephonySimulation tel;
    SimulatedPhone phone;
    std::uint32_t id = phone.dial(L"+49 30 1", L"Office");
    EXPECT_TRUE(phone.answer());
    LineAppHandle app = 0;
    std::uint32_t devices = 0, version = 0x20000;
    ASSERT_EQ(tel.line_initialize(L"test", &app, &devices), tel_ok);
    LineHandle data = 0, cellular = 0;
    ASSERT_EQ(tel.line_open(app, 0, version, line_call_privilege_monitor, &data), tel_ok);
    ASSERT_EQ(tel.line_open(app, 1, version, line_call_privilege_monitor, &cellular), tel_ok);

    auto list_block = block<LineCallList>(256);
    auto* list = reinterpret_cast<LineCallList*>(list_block.data());
    ASSERT_EQ(tel.line_get_new_calls(data, line_call_select_line, list), tel_ok);
    EXPECT_EQ(list->call_count, 0u);
    ASSERT_EQ(tel.line_get_new_calls(cellular, line_call_select_line, list), tel_ok);
    ASSERT_EQ(list->call_count, 1u);
    CallHandle call = 0;
    std::memcpy(&call, reinterpret_cast<char*>(list) + list->calls_offset, sizeof(call));
    EXPECT_EQ(call, id);

    auto status_block = block<LineCallStatus>(sizeof(LineCallStatus));
    auto* status = reinterpret_cast<LineCallStatus*>(status_block.data());
    ASSERT_EQ(tel.line_get_call_status(call, status), tel_ok);
    EXPECT_EQ(status->call_state, line_call_state_connected);

    auto info_block = block<LineCallInfo>(512);
    auto* info = reinterpret_cast<LineCallInfo*>(info_block.data());
    ASSERT_EQ(tel.line_get_call_info(call, info), tel_ok);
    EXPECT_EQ(info->origin, line_origin_outbound);
    EXPECT_EQ(info->media_mode, line_media_interactive_voice);
    EXPECT_EQ(info->caller_id.size, 0u);
    EXPECT_EQ(text_at(info, info->called_id), std::wstring(L"+49 30 1") + L'\0');
    EXPECT_EQ(text_at(info, info->called_id_name), std::wstring(L"Office") + L'\0');

    EXPECT_TRUE(phone.hang_up());
    EXPECT_EQ(tel.line_get_call_info(call, info), tel_error_bad_handle);
    tel.line_shutdown(app);
}

// The other party of the first call on the cellular line, as the program asks
// for it: the reply first sized, then read whole.
struct Party {
    std::uint32_t origin = 0;
    std::wstring number;
    std::wstring name;
};

Party first_call_party(TelephonySimulation& tel) {
    Party party;
    LineAppHandle app = 0;
    std::uint32_t devices = 0;
    EXPECT_EQ(tel.line_initialize(L"test", &app, &devices), tel_ok);
    LineHandle line = 0;
    EXPECT_EQ(tel.line_open(app, 1, 0x20000, line_call_privilege_monitor, &line), tel_ok);
    auto list_block = block<LineCallList>(256);
    auto* list = reinterpret_cast<LineCallList*>(list_block.data());
    CallHandle call = 0;
    if (tel.line_get_new_calls(line, line_call_select_line, list) == tel_ok && list->call_count)
        std::memcpy(&call, reinterpret_cast<char*>(list) + list->calls_offset, sizeof(call));
    auto probe_block = block<LineCallInfo>(sizeof(LineCallInfo));
    auto* probe = reinterpret_cast<LineCallInfo*>(probe_block.data());
    if (call && tel.line_get_call_info(call, probe) == tel_ok) {
        auto info_block = block<LineCallInfo>(probe->reply.needed_size);
        auto* info = reinterpret_cast<LineCallInfo*>(info_block.data());
        EXPECT_EQ(tel.line_get_call_info(call, info), tel_ok);
        party.origin = info->origin;
        bool out = info->origin == line_origin_outbound;
        auto text = [&](const TelText& t) {
            std::wstring s = t.size ? text_at(info, t) : std::wstring();
            while (!s.empty() && s.back() == L'\0') s.pop_back();
            return s;
        };
        party.number = text(out ? info->called_id : info->caller_id);
        party.name = text(out ? info->called_id_name : info->caller_id_name);
        // Nothing of the party lands on the other side.
        EXPECT_EQ((out ? info->caller_id_name : info->called_id_name).size, 0u);
    }
    tel.line_shutdown(app);
    return party;
}

int phone_command(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    return run_phone_command(args, out, err);
}

TEST(TelephonySimulation, ACallWithoutANameOfItsOwnIsNamedAfterItsContact) {
    const struct {
        const char* what;
        std::vector<std::string> command;  // of "vellomir-phone"
        const wchar_t* name;               // reported for the call
    } cases[] = {
        {"a contact's number, no name given", {"incoming", "+49 30 1234"}, L"Anna Berg"},
        {"a name given wins over the contact", {"incoming", "+49 30 1234", "Mum"}, L"Mum"},
        {"a number no contact has", {"incoming", "+49 30 9999"}, L""},
        {"a dialled contact", {"dial", "555 0100"}, L"Carl"},
        {"a contact without a name", {"incoming", "777"}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDevice device;
        test::write_contact(device, "anna.vcf", test::vcard("Anna Berg", "+49 30 1234"));
        test::write_contact(device, "carl.vcf", test::vcard("Carl", "5550100"));
        test::write_contact(device, "nameless.vcf",
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:777\r\nEND:VCARD\r\n");
        TelephonySimulation tel;
        ASSERT_EQ(phone_command(c.command), 0);
        ASSERT_EQ(phone_command({"answer"}), 0);
        const Party party = first_call_party(tel);
        EXPECT_EQ(party.number, platform::from_utf8(c.command[1]));
        EXPECT_EQ(party.name, c.name);
    }
}

TEST(TelephonySimulation, EachCallLooksItsContactUpAfresh) {
    test::TempDevice device;
    TelephonySimulation tel;
    SimulatedPhone phone;
    test::write_contact(device, "anna.vcf", test::vcard("Anna", "+49 30 1234"));
    phone.incoming(L"+49 30 1234", L"");
    EXPECT_TRUE(phone.answer());
    EXPECT_EQ(first_call_party(tel).name, L"Anna");
    // The contact renamed during the call: the call keeps the name it had.
    test::write_contact(device, "anna.vcf", test::vcard("Anna Berg", "+49 30 1234"));
    EXPECT_EQ(first_call_party(tel).name, L"Anna");
    EXPECT_TRUE(phone.hang_up());
    phone.incoming(L"+49 30 1234", L"");
    EXPECT_TRUE(phone.answer());
    EXPECT_EQ(first_call_party(tel).name, L"Anna Berg");
}

TEST(TelephonySimulation, TheHookSwitchIsTheHardwareSpeaker) {
    test::TempDevice device;
    TelephonySimulation tel;
    tel.set_phone_devices(2);
    PhoneAppHandle app = 0;
    std::uint32_t devices = 0, version = 0x20000;
    ASSERT_EQ(
        tel.phone_initialize(L"Vellomir", phone_initialize_use_event, &app, &devices, &version),
        tel_ok);
    EXPECT_EQ(devices, 2u);
    std::uint32_t negotiated = 0;
    ASSERT_EQ(tel.phone_negotiate_api_version(app, 1, 0x10004, 0x20001, &negotiated), tel_ok);
    EXPECT_EQ(negotiated, 0x20001u);
    PhoneHandle phone = 0;
    ASSERT_EQ(tel.phone_open(app, 1, negotiated, phone_privilege_owner, &phone), tel_ok);
    auto speaker = [] {
        RegistryValue v;
        std::uint32_t n = 99;
        if (RegistryStore().get_value(RegistryRoot::local_machine, hardware_state_key, L"Speaker",
                                      &v))
            (void)read_registry_number(v, &n);
        return n;
    };
    ASSERT_EQ(tel.phone_set_hook_switch(phone, phone_hook_device_speaker, phone_hook_mode_speaker),
              tel_ok);
    EXPECT_EQ(speaker(), 1u);
    EXPECT_EQ(tel.phone_set_hook_switch(phone, phone_hook_device_speaker, 77),
              tel_error_bad_argument);
    ASSERT_EQ(tel.phone_set_hook_switch(phone, phone_hook_device_speaker, phone_hook_mode_onhook),
              tel_ok);
    EXPECT_EQ(speaker(), 0u);
    EXPECT_EQ(tel.phone_close(phone), tel_ok);
    EXPECT_EQ(tel.phone_set_hook_switch(phone, phone_hook_device_speaker, phone_hook_mode_speaker),
              tel_error_bad_handle);
    EXPECT_EQ(tel.phone_shutdown(app), tel_ok);
}

}  // namespace
