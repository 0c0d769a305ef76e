#include "platform/device/running_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
