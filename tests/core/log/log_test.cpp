#include "core/log/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/log/log_streams.h"
#include "core/registry/registry.h"
#include "core/system/platform_facts.h"
#include "core/text/text.h"
#include "core/text/utf16.h"
#include "platform/device/device_root.h"
#include "platform/registry/registry_store.h"
#include "tests/support/log_switch.h"

namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
  protected:
    test::TempDevice device;
    test::LogSwitch log_switch{device};
    std::string log_file() { return device.host("Temp/Vellomir.exe.txt"); }
};

TEST_F(LogTest, WithoutTheValueNothingIsWritten) {
    os::log() << "Document::stop " << 5 << "\n";
    EXPECT_FALSE(os::is_log_enabled());
    EXPECT_FALSE(fs::exists(log_file()));
    log_switch.set(0);
    os::log() << "nothing\n";
    EXPECT_FALSE(os::is_log_enabled());
    EXPECT_FALSE(fs::exists(log_file()));
}

TEST_F(LogTest, TheFirstLineCreatesTheFileWithAByteOrderMark) {
    log_switch.set(1);
    EXPECT_TRUE(os::is_log_enabled());
    os::log() << L"WinMain: Ärger \U0001F600" << "\n";
    std::string bytes = log_switch.bytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.substr(2, 4), std::string("W\0i\0", 4));
    EXPECT_EQ(log_switch.text(), L"WinMain: Ärger \U0001F600\n");
}

TEST_F(LogTest, AnyNonZeroValueIsOn) {
    log_switch.set(7);
    EXPECT_TRUE(os::is_log_enabled());
    os::log() << "on\n";
    EXPECT_EQ(log_switch.text(), L"on\n");
}

TEST_F(LogTest, SwitchingOffAndOnStartsAFreshFile) {
    log_switch.set(1);
    os::log() << "first\n";
    log_switch.set(0);
    os::log() << "while off\n";
    EXPECT_FALSE(os::is_log_enabled());
    EXPECT_EQ(log_switch.text(), L"first\n");
    log_switch.set(1);
    EXPECT_EQ(log_switch.bytes(), "\xFF\xFE");
    os::log() << "second\n";
    EXPECT_EQ(log_switch.text(), L"second\n");
}

// Every line asks whether the log is on: the answer is kept, and the
// registry's file is not looked at once a line.
TEST_F(LogTest, LinesDoNotLookAtTheRegistryFileEachTime) {
    log_switch.set(1);
    platform::RegistryStore& store = platform::RegistryStore::instance();
    const unsigned long long looks = store.file_looks();
    for (int i = 0; i < 100; ++i) os::log() << "line " << i << "\n";
    EXPECT_LE(store.file_looks() - looks, 1u);
    EXPECT_TRUE(os::is_log_enabled());
    // A change made in this process counts at the next line.
    log_switch.set(0);
    os::log() << "off\n";
    EXPECT_FALSE(os::is_log_enabled());
}

TEST_F(LogTest, AFileLogThatCannotOpenIsSilent) {
    FileLogStream stream(L"\\No Such Folder\\log.txt", FILE_APPEND);
    stream << "lost\n";
    stream.flush();
    EXPECT_FALSE(fs::exists(device.host("No Such Folder")));
}

TEST_F(LogTest, ALogFileThatAnotherWriterHoldsIsNeitherEmptiedNorOpenedAgainAndAgain) {
    // Another instance of the program writing its log: switching logging on
    // here finds the file in use; the line that says so must not reopen it.
    File other(L"\\Temp\\Vellomir.exe.txt", FILE_CREATE);
    ASSERT_TRUE(other.is_open());
    ASSERT_EQ(other.write("theirs", 6), 6u);
    log_switch.set(1);
    os::log() << "lost\n";
    EXPECT_EQ(log_switch.bytes(), "theirs");
}

TEST_F(LogTest, AHeldLogWaitsUntilTheStartKnowsWhoseLogItIs) {
    const struct {
        const char* name;
        bool own_log;
        const wchar_t* text;
    } rows[] = {
        // The file is the running copy's: the start only adds to it.
        {"a start that hands over", false, L"theirs\nheld\nlater\n"},
        {"the running copy", true, L"held\nlater\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            File other(L"\\Temp\\Vellomir.exe.txt", FILE_CREATE);
            const std::string text = "\xFF\xFE" + os::wide_to_utf16le(L"theirs\n");
            ASSERT_EQ(other.write(text.data(), u32(text.size())), text.size());
        }
        os::hold_log();
        log_switch.set(1);
        os::log() << "held\n";
        os::log().flush();
        EXPECT_EQ(log_switch.text(), L"theirs\n") << "nothing is written while held";
        os::release_log(row.own_log);
        os::log() << "later\n";
        EXPECT_EQ(log_switch.bytes().substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(log_switch.text(), row.text);
        log_switch.set(0);
    }
}

TEST_F(LogTest, AFileLogAppendsToAFileThatHasText) {
    {
        FileLogStream stream(L"\\Temp\\a.txt", FILE_APPEND);
        stream << "one\n";
    }
    {
        FileLogStream stream(L"\\Temp\\a.txt", FILE_APPEND);
        stream << "two\n";
    }
    EXPECT_EQ(test::read_host_file(device.host("Temp/a.txt")),
              std::string("\xFF\xFEo\0n\0e\0\n\0t\0w\0o\0\n\0", 18));
}

TEST_F(LogTest, TheSmartphoneAnswerIsAskedOnce) {
    device.write_device_ini("[system]\nplatform = SmartPhone\n");
    log_switch.set(1);
    EXPECT_TRUE(os::static_capability_is_smartphone());
    bool first = os::is_smartphone();
    EXPECT_EQ(os::is_smartphone(), first);
    std::wstring text = log_switch.text();
    size_t asked = 0;
    for (size_t at = text.find(L"static_capability_is_smartphone="); at != std::wstring::npos;
         at = text.find(L"static_capability_is_smartphone=", at + 1))
        ++asked;
    EXPECT_LE(asked, 2u);  // the direct question, and at most one for the remembered answer
    EXPECT_EQ(text.rfind(L"static_capability_is_smartphone=SmartPhone\n", 0), 0u);
    device.write_device_ini("[system]\nplatform = PocketPC\n");
    EXPECT_FALSE(os::static_capability_is_smartphone());
}

// The child of a death test runs the test's body again; it finds the device
// that the parent made through the environment, so that the parent can read the
// log the child wrote.
void expect_gluck(const std::wstring& location, const std::wstring& message,
                  const std::string& line) {
    const char* shared = std::getenv("VELLOMIR_GLUCK_TEST_DEVICE");
    std::string root =
        shared ? shared : (fs::temp_directory_path() / "vellomir-gluck-XXXXXX").string();
    if (!shared) {
        ASSERT_NE(mkdtemp(root.data()), nullptr);
        setenv("VELLOMIR_GLUCK_TEST_DEVICE", root.c_str(), 1);
    }
    platform::set_device_root(root);
    EXPECT_TRUE(os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", 1));
    std::string pattern;
    for (char ch : line.substr(0, line.size() - 1)) {
        if (std::string("()[]{}.*+?^$|\\").find(ch) != std::string::npos)
            pattern += '\\';
        pattern += ch;
    }
    EXPECT_EXIT(os::gluck(location, message), ::testing::ExitedWithCode(1), pattern);

    // The child started a fresh file, so its line is all the file holds.
    std::string bytes = test::read_host_file(root + "/Temp/Vellomir.exe.txt");
    std::string expected = "\xFF\xFE";
    for (char ch : line) expected += std::string{ch, '\0'};
    EXPECT_EQ(bytes, expected);

    EXPECT_TRUE(os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", 0));
    os::log();
    platform::set_device_root("");
    unsetenv("VELLOMIR_GLUCK_TEST_DEVICE");
    fs::remove_all(root);
}

TEST(GluckDeathTest, WritesTheLineAndEndsTheProcessWithAFailure) {
    expect_gluck(L"get_app_path()", L"path is more then MAX_PATH long",
                 "Gluck: path is more then MAX_PATH long @ get_app_path()\n");
}

TEST(GluckDeathTest, AnEmptyLocationEndsWithTheSeparator) {
    expect_gluck(L"", L"Singleton is already instantiated",
                 "Gluck: Singleton is already instantiated @ \n");
}

}  // namespace
