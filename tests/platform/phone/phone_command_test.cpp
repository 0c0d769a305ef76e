#include "platform/phone/phone_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/notifications/state_notifications.h"
#include "tests/support/launch_log.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_device.h"

namespace {

using platform::RegistryRoot;

const std::wstring kCommand = L"\"\\Program Files\\Vellomir\\Vellomir.exe\" call";

struct Result {
    int code;
    std::string out, err;
};

Result run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = platform::run_phone_command(args, out, err);
    return {code, out.str(), err.str()};
}

bool registers_the_call() {
    return platform::registry_notify_app(
               RegistryRoot::local_machine, L"System\\State\\Phone", L"Status", L"Vellomir.Call",
               kCommand, platform::notify_no_name_on_command_line,
               {platform::NotifyCompare::equal, 0x20000000, 0x20000000}) == platform::notify_ok;
}

TEST(PhoneCommand, WhatAPersonTypes) {
    test::TempDevice device;
    test::LaunchLog launches;
    ASSERT_TRUE(registers_the_call());
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;  // the start of standard output
        size_t launches;  // in all, afterwards
    };
    const char* const anna_ringing =
        "calls=1 status=0x00010000 speaker=off | 1 incoming ringing \"+1 555 0100\" \"Anna "
        "Berg\"\n";
    // clang-format off
    const std::vector<Case> cases = {
        {{}, 2, "", 0},
        {{"ring"}, 2, "", 0},
        {{"incoming"}, 2, "", 0},
        {{"incoming", ""}, 2, "", 0},
        {{"incoming", "1", "A", "extra"}, 2, "", 0},
        {{"status", "x"}, 2, "", 0},
        {{"answer"}, 1, "calls=0 status=0x00000000 speaker=off\n", 0},
        {{"hangup"}, 1, "calls=0", 0},
        {{"incoming", "+1 555 0100", "Anna Berg"}, 0, anna_ringing, 0},
        {{"answer"}, 0, "started 1 registered program\ncalls=1 status=0x20000000", 1},
        {{"status"}, 0, "calls=1 status=0x20000000", 1},
        {{"hangup"}, 0, "calls=0 status=0x00000000", 1},
        {{"dial", "112"}, 0, "calls=1 status=0x00020000 speaker=off | 2 outgoing dialing \"112\"\n", 1},
        {{"answer"}, 0, "started 1", 2},
        {{"reset"}, 0, "calls=0", 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        Result r = run(c.args);
        std::string what = c.args.empty() ? "(nothing)" : c.args[0];
        EXPECT_EQ(r.code, c.code) << what;
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << what << " printed " << r.out;
        EXPECT_EQ(r.code == 2, r.err.find("usage:") != std::string::npos) << what;
        EXPECT_EQ(launches.launches().size(), c.launches) << what;
    }
}

// The environment variable set for the programs this process starts.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

std::string wait_for_lines(const std::string& path, size_t lines) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string text;
    while (std::chrono::steady_clock::now() < until) {
        text = test::read_host_file(path);
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
}

TEST(PhoneCommand, AnotherProcessStartsTheRegisteredProgramOncePerCall) {
    test::TempDevice device;
    const std::string program = device.host("installed");
    const std::string started = device.host("started.txt");
    device.write_device_ini("[system]\nprogram = " + program + "\n");
    // The program that the registration names: it notes each start and its arguments.
    test::write_host_file(program + "/Vellomir.exe",
                          "#!/bin/sh\necho \"$*\" >> '" + started + "'\n");
    ASSERT_EQ(chmod((program + "/Vellomir.exe").c_str(), 0755), 0);
    ScopedEnvironment environment("VELLOMIR_DEVICE", device.root());
    ASSERT_TRUE(registers_the_call());

    auto phone = [](std::vector<std::string> args) {
        args.insert(args.begin(), VELLOMIR_PHONE_PROGRAM);
        std::string out;
        EXPECT_EQ(test::run_program_output(args, &out), 0) << args[1];
        return out;
    };
    const std::string once = "started 1 registered program\n";
    EXPECT_EQ(phone({"incoming", "+1 555 0100", "Anna Berg"}).find("started"), std::string::npos);
    EXPECT_EQ(phone({"answer"}).rfind(once, 0), 0u);
    EXPECT_EQ(wait_for_lines(started, 1), "call\n");
    EXPECT_EQ(phone({"hangup"}).find("started"), std::string::npos);
    phone({"dial", "112"});
    EXPECT_EQ(phone({"answer"}).rfind(once, 0), 0u);
    EXPECT_EQ(wait_for_lines(started, 2), "call\ncall\n");
    phone({"hangup"});

    ASSERT_EQ(platform::registry_stop_notification(L"Vellomir.Call"), platform::notify_ok);
    phone({"incoming", "0800"});
    std::string out = phone({"answer"});
    EXPECT_EQ(out.find("started"), std::string::npos);
    EXPECT_NE(out.find("calls=1 status=0x20000000"), std::string::npos) << out;
    // Nothing was started, so nothing can still arrive.
    EXPECT_EQ(test::read_host_file(started), "call\ncall\n");
}

}  // namespace
