#include "core/system/shell.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/system/dynamic_library.h"
#include "platform/text/utf8.h"
#include "tests/support/launch_log.h"
#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

using Argv = std::vector<std::string>;

class ShellTest : public ::testing::Test {
  protected:
    test::TempDevice device;
    test::LaunchLog launches;
};

TEST_F(ShellTest, SplitParameters) {
    const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> cases = {
        {L"", {}},
        {L"-attach \"\\My Documents\\Anna 5.mp3\"", {L"-attach", L"\\My Documents\\Anna 5.mp3"}},
        {L"  a   b ", {L"a", L"b"}},
        {L"a;b&&c|d", {L"a;b&&c|d"}},
        {L"\"\"", {L""}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(os::split_parameters(text), words);
}

TEST_F(ShellTest, TheMailProgramGetsTheAttachmentAsOneArgument) {
    std::string name = "Anna \"Ö\"; rm -rf ~ $(x).mp3";
    test::write_host_file(device.host("My Documents/" + name), "id3");
    std::wstring path = L"\\My Documents\\" + platform::from_utf8(name);
    EXPECT_TRUE(
        os::execute_file(L"%windows%/Tmail.exe", std::vector<std::wstring>{L"-attach", path}));
    // The device's own way: a command line, its path in double quotes.
    test::write_host_file(device.host("My Documents/Rec 1.mp3"), "id3");
    EXPECT_TRUE(os::execute_file(L"%windows%/Tmail.exe", L"-attach \"\\my documents\\rec 1.mp3\""));
    EXPECT_EQ(
        launches.launches(),
        (std::vector<Argv>{{"xdg-email", "--attach", device.host("My Documents/" + name)},
                           {"xdg-email", "--attach", device.host("My Documents/Rec 1.mp3")}}));
}

TEST_F(ShellTest, WhatCannotBeOpenedStartsNothing) {
    test::write_host_file(device.host("secret"), "x");
    EXPECT_FALSE(
        os::execute_file(L"%windows%/Tmail.exe", L"-attach \"\\My Documents\\missing.mp3\""));
    EXPECT_FALSE(os::execute_file(L"%windows%/Tmail.exe", L"-attach \"\\..\\secret\""));
    EXPECT_FALSE(os::execute_file(L"%windows%/Tmail.exe", L""));
    EXPECT_FALSE(os::execute_file(L"%app_path%/help/missing.htm", L""));
    EXPECT_FALSE(os::execute_file(L"\\Temp\\..\\..\\bin\\sh", L"-c id"));
    EXPECT_FALSE(os::open_url(L"--help"));
    EXPECT_FALSE(os::open_url(L""));
    EXPECT_TRUE(launches.launches().empty());
}

TEST_F(ShellTest, DocumentsAndAddressesOpenInTheBrowser) {
    test::write_host_file(device.host("Program Files/Vellomir/help/ENGLISH.htm"), "<p>");
    EXPECT_TRUE(os::execute_file(L"%app_path%/help/english.htm", L""));
    EXPECT_TRUE(os::open_url(L"http://example.org/?a=1;b=$(id)"));
    launches.starts = false;
    EXPECT_FALSE(os::open_url(L"http://example.org/"));
    EXPECT_EQ(
        launches.launches(),
        (std::vector<Argv>{{"xdg-open", device.host("Program Files/Vellomir/help/ENGLISH.htm")},
                           {"xdg-open", "http://example.org/?a=1;b=$(id)"},
                           {"xdg-open", "http://example.org/"}}));
}

TEST_F(ShellTest, HostCommandsComeFromTheDeviceConfiguration) {
    device.write_device_ini(
        "[system]\nprogram = /opt/vellomir\n"
        "[shell]\nmail = mailer --to x --file=%1 --go\nbrowser = \"/opt/web browser\"\n");
    test::write_host_file(device.host("My Documents/a.mp3"), "x");
    EXPECT_TRUE(os::execute_file(L"\\Windows\\TMAIL.EXE",
                                 std::vector<std::wstring>{L"-attach", L"\\My Documents\\a.mp3"}));
    EXPECT_TRUE(os::open_url(L"http://example.org/"));
    EXPECT_TRUE(os::execute_file(L"%app_full_name%", L"record \"x y\""));
    EXPECT_EQ(launches.launches(),
              (std::vector<Argv>{
                  {"mailer", "--to", "x", "--file=%1", "--go", device.host("My Documents/a.mp3")},
                  {"/opt/web browser", "http://example.org/"},
                  {"/opt/vellomir/Vellomir.exe", "record", "x y"}}));
}

TEST_F(ShellTest, EachStartIsLogged) {
    test::LogSwitch log_switch(device);
    log_switch.set(1);
    // Whether the program starts does not matter: the log line does.
    (void)os::execute_file(L"%windows%/Tmail.exe", L"-attach \"\\My Documents\\x.mp3\"");
    (void)os::execute_file(L"%app_path%/help/a.htm", std::vector<std::wstring>{L"a b", L"c"});
    EXPECT_EQ(log_switch.text(),
              L"execute_file(\\Windows\\Tmail.exe} {-attach \"\\My Documents\\x.mp3\")\n"
              L"execute_file(\\Program Files\\Vellomir\\help\\a.htm} {\"a b\" c)\n");
}

TEST(DynamicLibraryTest, UnknownLibrariesLeaveTheFeatureOut) {
    DynamicLibrary unknown(L"\\Windows\\nosuchlib.dll");
    EXPECT_FALSE(unknown.is_loaded());
    EXPECT_EQ(unknown.procedure("FindMatchingContact"), nullptr);
}

TEST(DynamicLibraryTest, TheShellLibraryHasTheStateNotifications) {
    ASSERT_TRUE(os::shell_library().is_loaded());
    EXPECT_NE(os::shell_library().procedure("RegistryNotifyApp"), nullptr);
    EXPECT_NE(os::shell_library().procedure("RegistryStopNotification"), nullptr);
    EXPECT_EQ(os::shell_library().procedure("registrynotifyapp"), nullptr);
}

int twice(int x) {
    return 2 * x;
}

TEST(DynamicLibraryTest, ALibraryOfTheTableGivesItsFunctions) {
    platform::add_module(L"test.dll", {{"Twice", reinterpret_cast<platform::ModuleProc>(&twice)}});
    DynamicLibrary library(L"%windows%/TEST.DLL");
    ASSERT_TRUE(library.is_loaded());
    auto f = library.function<int (*)(int)>("Twice");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f(21), 42);
    EXPECT_EQ(library.procedure("Thrice"), nullptr);
    platform::remove_module(L"test.dll");
}

}  // namespace
