#include "platform/device/running_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_on_device.h"
#include "tests/support/temp_device.h"

namespace {

// The setting reaches a library loaded later through the environment, and going
// back to the program's path takes the hand-over away again.
TEST(RunningProgram, IsTheProgramUnlessSetAndIsHandedToLoadedLibraries) {
    EXPECT_EQ(platform::running_program_file(), L"\\Program Files\\Vellomir\\Vellomir.exe");
    platform::set_running_program_file(L"\\Windows\\Inst\u00E4ll.exe");
    EXPECT_EQ(platform::running_program_file(), L"\\Windows\\Inst\u00E4ll.exe");
    const char* handed = std::getenv("VELLOMIR_PROGRAM_FILE");
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(std::string(handed), "\\Windows\\Inst\xC3\xA4ll.exe");
    platform::set_running_program_file(L"");
    EXPECT_EQ(platform::running_program_file(), L"\\Program Files\\Vellomir\\Vellomir.exe");
    EXPECT_EQ(std::getenv("VELLOMIR_PROGRAM_FILE"), nullptr);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Copies of a program on the device: only one under the program's file name
// is the program in its own place; a test or tool elsewhere, even inside the
// program folder, stands for the installed program.
TEST(RunningProgram, AnInstalledCopyOfTheProgramIsItsOwnFile) {
    test::TempDevice device;
    struct Case {
        std::string copy;  // relative to the device root; empty: the probe where it was built
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"Program Files/Vellomir/Vellomir.exe", "\\Program Files\\Vellomir\\Vellomir.exe"},
        {"Windows/VELLOMIR.EXE", "\\Windows\\VELLOMIR.EXE"},
        {"Program Files/Vellomir/tests/probe", "\\Program Files\\Vellomir\\Vellomir.exe"},
        {"", "\\Program Files\\Vellomir\\Vellomir.exe"},
    };
    for (const Case& c : cases) {
        std::string program = VELLOMIR_PROGRAM_FILE_PROBE;
        if (!c.copy.empty()) {
            program = device.host(c.copy);
            fs::create_directories(fs::path(program).parent_path());
            fs::copy_file(VELLOMIR_PROGRAM_FILE_PROBE, program);
        }
        std::string out;
        EXPECT_EQ(test::run_on_device(device.root(), {program}, &out), 0) << c.copy;
        EXPECT_EQ(out, c.printed + "\n") << c.copy;
    }
}

}  // namespace
