#include "platform/phone/telephony_modem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/notifications/state_notifications.h"
#include "platform/phone/modem_watcher.h"
#include "platform/phone/simulated_phone.h"
#include "platform/registry/registry_store.h"
#include "tests/support/dbus/private_bus.h"
#include "tests/support/phone/fake_phone_services.h"
#include "tests/support/temp_device.h"
#include "tests/support/vcards.h"
#include "tests/support/wait.h"

extern char** environ;

namespace {

using platform::FakePhoneServices;
using platform::ModemCallDirection;
using platform::ModemCallState;
using platform::RegistryRoot;

const RegistryRoot kMachine = RegistryRoot::local_machine;

// What the line device shows of its first call, as the program asks it.
struct LineView {
    std::uint32_t calls = 0;
    std::uint32_t state = 0;
    std::uint32_t media = 0;
    std::uint32_t origin = 0;
    std::wstring caller;
    std::wstring called;
};

// The names that the line device gives its first call.
struct LineNames {
    std::wstring caller;
    std::wstring called;
};

std::wstring text_of(const std::vector<unsigned char>& block, platform::TelText text) {
    if (text.size < sizeof(wchar_t) || text.offset + text.size > block.size())
        return std::wstring();
    std::wstring out(text.size / sizeof(wchar_t), L'\0');
    std::memcpy(&out[0], block.data() + text.offset, text.size);
    while (!out.empty() && out.back() == L'\0') out.pop_back();
    return out;
}

// Asks a block of the reply's own needed size, as the callers do.
template <typename Reply, typename Ask>
std::vector<unsigned char> ask(Ask ask_into) {
    Reply first{};
    first.reply.total_size = sizeof(Reply);
    if (ask_into(&first) != platform::tel_ok)
        return {};
    std::vector<unsigned char> block(std::max<size_t>(first.reply.needed_size, sizeof(Reply)));
    auto* reply = reinterpret_cast<Reply*>(block.data());
    reply->reply.total_size = static_cast<std::uint32_t>(block.size());
    if (ask_into(reply) != platform::tel_ok)
        return {};
    return block;
}

LineView read_line(platform::Telephony& phone, LineNames* names = nullptr) {
    LineView view;
    LineNames ignored;
    if (!names)
        names = &ignored;
    platform::LineAppHandle app = 0;
    std::uint32_t devices = 0;
    EXPECT_EQ(phone.line_initialize(L"test", &app, &devices), platform::tel_ok);
    EXPECT_EQ(devices, 1u);
    auto caps = ask<platform::LineDevCaps>(
        [&](platform::LineDevCaps* c) { return phone.line_get_dev_caps(app, 0, 0x20000, c); });
    EXPECT_FALSE(caps.empty());
    if (!caps.empty()) {
        EXPECT_EQ(text_of(caps, reinterpret_cast<platform::LineDevCaps*>(caps.data())->line_name),
                  L"Cellular Line");
    }
    platform::LineHandle line = 0;
    EXPECT_EQ(phone.line_open(app, 0, 0x20000, platform::line_call_privilege_monitor, &line),
              platform::tel_ok);
    auto list = ask<platform::LineCallList>([&](platform::LineCallList* l) {
        return phone.line_get_new_calls(line, platform::line_call_select_line, l);
    });
    EXPECT_FALSE(list.empty());
    if (!list.empty()) {
        auto* l = reinterpret_cast<platform::LineCallList*>(list.data());
        view.calls = l->call_count;
        if (l->call_count > 0 && l->calls_offset + sizeof(platform::CallHandle) <= list.size()) {
            platform::CallHandle call = 0;
            std::memcpy(&call, list.data() + l->calls_offset, sizeof call);
            auto status = ask<platform::LineCallStatus>(
                [&](platform::LineCallStatus* s) { return phone.line_get_call_status(call, s); });
            if (!status.empty())
                view.state = reinterpret_cast<platform::LineCallStatus*>(status.data())->call_state;
            auto info = ask<platform::LineCallInfo>(
                [&](platform::LineCallInfo* i) { return phone.line_get_call_info(call, i); });
            if (!info.empty()) {
                auto* i = reinterpret_cast<platform::LineCallInfo*>(info.data());
                view.media = i->media_mode;
                view.origin = i->origin;
                view.caller = text_of(info, i->caller_id);
                view.called = text_of(info, i->called_id);
                names->caller = text_of(info, i->caller_id_name);
                names->called = text_of(info, i->called_id_name);
            }
        }
    }
    EXPECT_EQ(phone.line_close(line), platform::tel_ok);
    EXPECT_EQ(phone.line_shutdown(app), platform::tel_ok);
    return view;
}

std::uint32_t state_number(const wchar_t* key, const wchar_t* name) {
    platform::RegistryValue v;
    std::uint32_t n = 0;
    if (platform::RegistryStore::instance().get_value(kMachine, key, name, &v))
        (void)platform::read_registry_number(v, &n);
    return n;
}

std::wstring state_text(const wchar_t* name) {
    platform::RegistryValue v;
    std::wstring t;
    if (platform::RegistryStore::instance().get_value(kMachine, platform::phone_state_key, name,
                                                      &v))
        (void)platform::read_registry_text(v, &t);
    return t;
}

std::uint32_t call_count() {
    return state_number(platform::phone_state_key, L"Active Call Count");
}
std::uint32_t status() {
    return state_number(platform::phone_state_key, L"Status");
}
bool talking() {
    return (status() & platform::phone_status_talking) != 0;
}

// Runs the program (by argument vector, its output to /dev/null) and gives its
// exit code; -1 when it ended by a signal, and -2 when it had not ended after a
// minute (a hang at exit), killed then.
int run_bounded(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -3;
    int status = 0;
    if (!test::eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60.0)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A device, a system and a session bus of their own, and the fake services on
// them once a test starts them.
class ModemBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(system_.start());
        ASSERT_TRUE(session_.start());
    }
    bool start_services(FakePhoneServices::Options options = {}) {
        return services_.start(system_.address(), session_.address(), options);
    }
    platform::ModemSettings settings(int timeout_ms = 5000) {
        return {system_.address(), session_.address(), timeout_ms};
    }

    test::TempDevice device_;
    platform::PrivateBus system_;
    platform::PrivateBus session_;
    FakePhoneServices services_;
};

struct Call {
    ModemCallState state;
    ModemCallDirection direction;
    const char* number;
};

TEST_F(ModemBackend, CallStatesGiveTheLineAndThePublishedState) {
    using S = ModemCallState;
    using D = ModemCallDirection;
    struct Case {
        const char* what;
        int modems;
        std::vector<Call> calls;
        std::uint32_t count;    // "Active Call Count"
        std::uint32_t status;   // "Status"
        const wchar_t* number;  // "Caller Number"
        LineView line;          // the first call on the line
    };
    // The published status bits, the line's call states and its call origins.
    const std::uint32_t incoming = platform::phone_status_incoming;
    const std::uint32_t talking = platform::phone_status_talking;
    const std::uint32_t calling = platform::phone_status_calling;
    const std::uint32_t on_hold = platform::phone_status_on_hold;
    const std::uint32_t offering = platform::line_call_state_offering;
    const std::uint32_t connected = platform::line_call_state_connected;
    const std::uint32_t proceeding = platform::line_call_state_proceeding;
    const std::uint32_t onhold = platform::line_call_state_onhold;
    const std::uint32_t in = platform::line_origin_inbound;
    const std::uint32_t out = platform::line_origin_outbound;
    const std::uint32_t unknown = platform::line_origin_unknown;
    // The first call on the line, a voice call in every row.
    using platform::line_media_interactive_voice;
    const auto voice = [](std::uint32_t calls, std::uint32_t state, std::uint32_t origin,
                          const wchar_t* caller, const wchar_t* called) {
        return LineView{calls, state, line_media_interactive_voice, origin, caller, called};
    };
    const auto voice_in = [&](std::uint32_t calls, std::uint32_t state, const wchar_t* caller) {
        return voice(calls, state, in, caller, L"");
    };
    const auto voice_out = [&](std::uint32_t calls, std::uint32_t state, const wchar_t* called) {
        return voice(calls, state, out, L"", called);
    };
    // The calls the modem holds.
    const Call ringing_in{S::ringing_in, D::incoming, "+4930111"};
    const Call active_in{S::active, D::incoming, "+4930111"};
    const Call active_out{S::active, D::outgoing, "0301234"};
    const Call dialled{S::ringing_out, D::outgoing, "0301234"};
    const Call terminated{S::terminated, D::incoming, "+4930111"};
    const Call undirected{S::active, D::unknown, "444"};
    const std::vector<Call> held_and_active = {{S::held, D::incoming, "111"},
                                               {S::active, D::outgoing, "222"}};
    const std::vector<Call> active_and_waiting = {{S::active, D::incoming, "111"},
                                                  {S::waiting, D::incoming, "333"}};
    // clang-format off
    const std::vector<Case> cases = {
        {"no modem", 0, {}, 0, 0, L"", {}},
        {"a modem and no call", 1, {}, 0, 0, L"", {}},
        {"a ringing incoming call", 1, {ringing_in}, 1, incoming, L"+4930111", voice_in(1, offering, L"+4930111")},
        {"an active incoming call", 1, {active_in}, 1, talking, L"+4930111", voice_in(1, connected, L"+4930111")},
        {"an active outgoing call", 1, {active_out}, 1, talking, L"0301234", voice_out(1, connected, L"0301234")},
        {"a dialled call", 1, {dialled}, 1, calling, L"0301234", voice_out(1, proceeding, L"0301234")},
        {"a held call beside an active one", 1, held_and_active, 2, on_hold | talking, L"222", voice_in(2, onhold, L"111")},
        {"two modems: an active and a waiting call", 2, active_and_waiting, 2, talking | incoming, L"111", voice_in(2, connected, L"111")},
        {"a terminated call", 1, {terminated}, 0, 0, L"", {}},
        {"an active call of no known direction", 1, {undirected}, 1, talking, L"444", voice(1, connected, unknown, L"444", L"")},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePhoneServices services;
        FakePhoneServices::Options options;
        options.modems = c.modems;
        ASSERT_TRUE(services.start(system_.address(), session_.address(), options));
        for (size_t i = 0; i < c.calls.size(); ++i)
            ASSERT_FALSE(services
                             .add_call(c.calls[i].state, c.calls[i].direction, c.calls[i].number,
                                       c.modems > 1 ? static_cast<int>(i) : 0)
                             .empty());

        platform::TelephonyModem phone(settings());
        LineNames names;
        LineView line = read_line(phone, &names);
        EXPECT_EQ(line.calls, c.line.calls);
        EXPECT_EQ(line.state, c.line.state);
        EXPECT_EQ(line.media, c.line.media);
        EXPECT_EQ(line.origin, c.line.origin);
        EXPECT_EQ(line.caller, c.line.caller);
        EXPECT_EQ(line.called, c.line.called);
        // No contacts: ModemManager tells no names, so none is reported.
        EXPECT_EQ(names.caller, L"");
        EXPECT_EQ(names.called, L"");
        EXPECT_EQ(phone.open_handles(), 0);

        // A stale state from before is replaced by the first reading.
        EXPECT_TRUE(platform::RegistryStore::instance().set_value(
            kMachine, platform::phone_state_key, L"Active Call Count",
            platform::registry_dword(9)));
        platform::ModemWatcher watcher(settings());
        watcher.start();
        ASSERT_TRUE(test::eventually([&] { return watcher.publications() > 0; }));
        watcher.stop();
        EXPECT_EQ(call_count(), c.count);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(state_text(L"Caller Number"), c.number);
        EXPECT_EQ(state_text(L"Caller Name"), L"");
    }
}

TEST_F(ModemBackend, ACallIsNamedAfterTheContactOfItsNumber) {
    test::write_contact(device_, "anna.vcf", test::vcard("Anna Berg", "+49 30 111"));
    test::write_contact(device_, "carl.vcf", test::vcard("Carl", "030 1234"));
    using S = ModemCallState;
    using D = ModemCallDirection;
    // clang-format off
    const struct {
        const char* what;
        Call call;
        const wchar_t* caller_name;
        const wchar_t* called_name;
    } cases[] = {
        {"an incoming contact", {S::active, D::incoming, "+4930111"}, L"Anna Berg", L""},
        {"a dialled contact", {S::active, D::outgoing, "0301234"}, L"", L"Carl"},
        {"a contact of no known direction", {S::active, D::unknown, "0301234"}, L"Carl", L""},
        {"a number no contact has", {S::active, D::incoming, "999"}, L"", L""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePhoneServices services;
        ASSERT_TRUE(services.start(system_.address(), session_.address(), {}));
        ASSERT_FALSE(services.add_call(c.call.state, c.call.direction, c.call.number).empty());
        platform::TelephonyModem phone(settings());
        LineNames names;
        EXPECT_EQ(read_line(phone, &names).calls, 1u);
        EXPECT_EQ(names.caller, c.caller_name);
        EXPECT_EQ(names.called, c.called_name);
    }
}

TEST_F(ModemBackend, SignalsOfCallsAddedChangedAndDeletedArePublished) {
    ASSERT_TRUE(start_services());
    platform::ModemWatcher watcher(settings());
    watcher.start();
    ASSERT_TRUE(test::eventually([&] { return watcher.publications() == 1; }));
    EXPECT_EQ(call_count(), 0u);

    std::string call =
        services_.add_call(ModemCallState::ringing_in, ModemCallDirection::incoming, "+4930111");
    ASSERT_TRUE(test::eventually([] { return call_count() == 1; }));
    EXPECT_FALSE(talking());
    EXPECT_EQ(state_text(L"Caller Number"), L"+4930111");

    ASSERT_TRUE(services_.set_call_state(call, ModemCallState::active));
    ASSERT_TRUE(test::eventually(talking));

    std::string second =
        services_.add_call(ModemCallState::waiting, ModemCallDirection::incoming, "555");
    ASSERT_TRUE(test::eventually([] { return call_count() == 2; }));
    EXPECT_EQ(state_text(L"Caller Number"), L"+4930111");  // the talking call's

    ASSERT_TRUE(services_.set_call_state(call, ModemCallState::terminated));
    ASSERT_TRUE(test::eventually([] { return call_count() == 1 && !talking(); }));
    EXPECT_EQ(state_text(L"Caller Number"), L"555");
    ASSERT_TRUE(services_.remove_call(call));
    ASSERT_TRUE(services_.remove_call(second));
    ASSERT_TRUE(test::eventually([] { return call_count() == 0 && status() == 0; }));

    // The line of the backend follows the same calls.
    platform::TelephonyModem phone(settings());
    EXPECT_EQ(read_line(phone).calls, 0u);
    services_.add_call(ModemCallState::active, ModemCallDirection::outgoing, "0301234");
    EXPECT_EQ(read_line(phone).called, L"0301234");
}

TEST_F(ModemBackend, OnlySignalsOfCallsMakeTheCallsBeReadAgain) {
    ASSERT_TRUE(start_services());
    platform::ModemWatcher watcher(settings());
    watcher.start();
    ASSERT_TRUE(test::eventually([&] { return watcher.publications() == 1; }));
    const int before = watcher.readings();
    // A modem tells its signal quality often; one quality after another, each
    // on its way before the next.
    for (std::uint32_t quality = 10; quality < 30; ++quality)
        ASSERT_TRUE(services_.signal_quality_changed(quality));
    // A call comes after them on the same connection: once it is published,
    // every quality before it has been seen, and only the call was read for.
    services_.add_call(ModemCallState::ringing_in, ModemCallDirection::incoming, "+4930111");
    ASSERT_TRUE(test::eventually([] { return call_count() == 1; }));
    EXPECT_EQ(watcher.readings(), before + 1);
    watcher.stop();
}

TEST_F(ModemBackend, ModemManagerComingAndGoingIsFollowed) {
    platform::ModemWatcher watcher(settings());
    watcher.start();
    ASSERT_TRUE(test::eventually([&] { return watcher.publications() == 1; }));
    EXPECT_EQ(call_count(), 0u);
    ASSERT_TRUE(start_services());
    services_.add_call(ModemCallState::active, ModemCallDirection::incoming, "1");
    ASSERT_TRUE(test::eventually(talking));
    services_.stop();
    ASSERT_TRUE(test::eventually([] { return call_count() == 0 && !talking(); }));
}

TEST_F(ModemBackend, ACallBecomingActiveStartsTheRegisteredProgram) {
    // The program stands in for the recorder: it notes its arguments.
    std::string program = device_.host("Program Files/Vellomir/Vellomir.exe");
    std::string marker = device_.host("started.txt");
    test::write_host_file(program, "#!/bin/sh\necho \"$@\" >> '" + marker + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_EQ(platform::registry_notify_app(
                  kMachine, platform::phone_state_key, L"Status", L"Vellomir.Call",
                  L"\"\\Program Files\\Vellomir\\Vellomir.exe\" call",
                  platform::notify_no_name_on_command_line,
                  {platform::NotifyCompare::equal, platform::phone_status_talking,
                   platform::phone_status_talking}),
              platform::notify_ok);
    ASSERT_TRUE(start_services());
    platform::ModemWatcher watcher(settings());
    watcher.start();
    std::string call =
        services_.add_call(ModemCallState::ringing_in, ModemCallDirection::incoming, "+4930111");
    ASSERT_TRUE(test::eventually([] { return call_count() == 1; }));
    EXPECT_EQ(watcher.programs_started(), 0);
    ASSERT_TRUE(services_.set_call_state(call, ModemCallState::active));
    ASSERT_TRUE(test::eventually([&] { return watcher.programs_started() == 1; }));
    ASSERT_TRUE(test::eventually([&] { return test::read_host_file(marker) == "call\n"; }));
    // Held and taken back, it starts the program again; a second burst of
    // signals for the same state starts nothing.
    ASSERT_TRUE(services_.set_call_state(call, ModemCallState::held));
    ASSERT_TRUE(test::eventually([] { return !talking(); }));
    ASSERT_TRUE(services_.set_call_state(call, ModemCallState::active));
    ASSERT_TRUE(services_.set_call_state(call, ModemCallState::active));
    ASSERT_TRUE(test::eventually([&] { return watcher.programs_started() == 2; }));
    ASSERT_TRUE(test::eventually([&] { return test::read_host_file(marker) == "call\ncall\n"; }));
    watcher.stop();
    EXPECT_EQ(watcher.programs_started(), 2);
}

TEST_F(ModemBackend, TheSpeakerIsSwitchedAndReadBack) {
    ASSERT_TRUE(start_services());
    platform::TelephonyModem phone(settings());
    platform::PhoneAppHandle app = 0;
    std::uint32_t devices = 0, version = 0x20000;
    ASSERT_EQ(phone.phone_initialize(L"Vellomir", platform::phone_initialize_use_event, &app,
                                     &devices, &version),
              platform::tel_ok);
    EXPECT_EQ(devices, 1u);
    platform::PhoneHandle handle = 0;
    ASSERT_EQ(phone.phone_open(app, 0, version, platform::phone_privilege_owner, &handle),
              platform::tel_ok);
    auto speaker = [] { return state_number(platform::hardware_state_key, L"Speaker"); };

    EXPECT_EQ(phone.phone_set_hook_switch(handle, platform::phone_hook_device_speaker,
                                          platform::phone_hook_mode_speaker),
              platform::tel_ok);
    EXPECT_EQ(services_.speaker_state(), 1u);
    EXPECT_TRUE(phone.speaker_on());
    EXPECT_EQ(speaker(), 1u);

    EXPECT_EQ(phone.phone_set_hook_switch(handle, platform::phone_hook_device_speaker,
                                          platform::phone_hook_mode_onhook),
              platform::tel_ok);
    EXPECT_EQ(services_.speaker_state(), 0u);
    EXPECT_FALSE(phone.speaker_on());
    EXPECT_EQ(speaker(), 0u);

    // callaudiod refusing: the switch fails and "Speaker" stays as it says.
    services_.set_speaker_fails(true);
    EXPECT_EQ(phone.phone_set_hook_switch(handle, platform::phone_hook_device_speaker,
                                          platform::phone_hook_mode_speaker),
              platform::tel_error_failed);
    EXPECT_EQ(speaker(), 0u);
    EXPECT_EQ(services_.enable_speaker_calls(), 3);

    EXPECT_EQ(phone.phone_set_hook_switch(handle, 1, platform::phone_hook_mode_speaker),
              platform::tel_error_bad_argument);
    EXPECT_EQ(phone.phone_close(handle), platform::tel_ok);
    EXPECT_EQ(phone.phone_shutdown(app), platform::tel_ok);
    EXPECT_EQ(phone.open_handles(), 0);
}

TEST_F(ModemBackend, AProgramEndsCleanlyWhileTheCallsChange) {
    // The recorder quits as a call ends, while ModemManager sends a burst of
    // signals: the watcher must be gone before the program's statics are.
    device_.write_device_ini("[phone]\nbackend = modemmanager\n");
    ASSERT_TRUE(start_services());
    std::atomic<bool> done{false};
    std::thread calls([&] {
        while (!done) {
            std::string call = services_.add_call(ModemCallState::ringing_in,
                                                  ModemCallDirection::incoming, "+4930111");
            // A burst of changes: the probe's exit is what is checked.
            (void)services_.set_call_state(call, ModemCallState::active);
            (void)services_.set_call_state(call, ModemCallState::terminated);
            (void)services_.remove_call(call);
        }
    });
    for (int run = 0; run < 50; ++run) {
        const int code = run_bounded(
            {VELLOMIR_TELEPHONY_EXIT_PROBE, device_.root(), system_.address(), session_.address()});
        EXPECT_EQ(code, 0) << "run " << run;
        if (code != 0)
            break;
    }
    done = true;
    calls.join();
}

TEST(ModemBackendOnDemand, CallaudiodIsStartedByTheSpeakerSwitch) {
    // No callaudiod runs; the session bus knows how to start it, as Debian's
    // activation file tells the user's bus.
    test::TempDevice device;
    platform::PrivateBus system, session;
    ASSERT_TRUE(system.start());
    ASSERT_TRUE(session.start(5000, {{platform::call_audio_name, {VELLOMIR_CALL_AUDIO_PROBE}}}));
    platform::TelephonyModem phone({system.address(), session.address(), 5000});
    platform::PhoneAppHandle app = 0;
    std::uint32_t devices = 0, version = 0x20000;
    ASSERT_EQ(phone.phone_initialize(L"Vellomir", platform::phone_initialize_use_event, &app,
                                     &devices, &version),
              platform::tel_ok);
    platform::PhoneHandle handle = 0;
    ASSERT_EQ(phone.phone_open(app, 0, version, platform::phone_privilege_owner, &handle),
              platform::tel_ok);
    EXPECT_EQ(phone.phone_set_hook_switch(handle, platform::phone_hook_device_speaker,
                                          platform::phone_hook_mode_speaker),
              platform::tel_ok);
    EXPECT_TRUE(phone.speaker_on());
    EXPECT_EQ(state_number(platform::hardware_state_key, L"Speaker"), 1u);
    phone.phone_close(handle);
    phone.phone_shutdown(app);
}

// Which failure leaves the phone without its services.
enum class Failure { services_missing, bus_missing, never_answers };

TEST_F(ModemBackend, MissingOrSilentServicesGiveAPhoneWithNoCall) {
    for (Failure failure :
         {Failure::services_missing, Failure::bus_missing, Failure::never_answers}) {
        SCOPED_TRACE(static_cast<int>(failure));
        FakePhoneServices services;
        FakePhoneServices::Options options;
        options.modem_manager = options.call_audio = failure == Failure::never_answers;
        ASSERT_TRUE(services.start(system_.address(), session_.address(), options));
        if (failure == Failure::never_answers) {
            services.add_call(ModemCallState::active, ModemCallDirection::incoming, "1");
            services.set_silent(true);
        }
        platform::ModemSettings bounded = settings(200);
        if (failure == Failure::bus_missing)
            bounded.system_bus = bounded.session_bus =
                "unix:path=" + device_.host("no-such-socket");

        EXPECT_TRUE(platform::RegistryStore::instance().set_value(
            kMachine, platform::phone_state_key, L"Status",
            platform::registry_dword(platform::phone_status_talking)));
        auto began = std::chrono::steady_clock::now();
        platform::TelephonyModem phone(bounded);
        EXPECT_EQ(read_line(phone).calls, 0u);
        platform::PhoneAppHandle app = 0;
        std::uint32_t devices = 0, version = 0x20000;
        ASSERT_EQ(phone.phone_initialize(L"Vellomir", 0, &app, &devices, &version),
                  platform::tel_ok);
        platform::PhoneHandle handle = 0;
        ASSERT_EQ(phone.phone_open(app, 0, version, 0, &handle), platform::tel_ok);
        EXPECT_EQ(phone.phone_set_hook_switch(handle, platform::phone_hook_device_speaker,
                                              platform::phone_hook_mode_speaker),
                  platform::tel_error_failed);
        EXPECT_FALSE(phone.speaker_on());
        platform::ModemWatcher watcher(bounded);
        watcher.start();
        ASSERT_TRUE(test::eventually([&] { return watcher.publications() == 1; }));
        watcher.stop();
        EXPECT_EQ(call_count(), 0u);
        EXPECT_FALSE(talking());
        // Each step waited one timeout at the most.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        phone.phone_shutdown(app);
    }
}

TEST_F(ModemBackend, AutoChoosesModemManagerOnlyWhenItIsOnTheBus) {
    EXPECT_EQ(platform::choose_phone_backend("auto", system_.address(), 2000), "simulation");
    EXPECT_EQ(platform::choose_phone_backend("auto", "unix:path=" + device_.host("none"), 2000),
              "simulation");
    ASSERT_TRUE(start_services());
    EXPECT_EQ(platform::choose_phone_backend("auto", system_.address(), 2000), "modemmanager");
    EXPECT_EQ(platform::choose_phone_backend("simulation", system_.address(), 2000), "simulation");
    EXPECT_EQ(platform::choose_phone_backend("modemmanager", "", 2000), "modemmanager");
}

}  // namespace
