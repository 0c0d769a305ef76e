#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_on_device.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;

// A fresh device and a build's program folder with the package's files and
// some of the build's own that are not the program's.
class Installer : public ::testing::Test {
  protected:
    Installer() {
        for (const char* file :
             {"vellomir", "Voicbeep.wav", "RecEnd.wav", "ENGLISH.lng", "keyboard.txt",
              "skins/bin/default.skin", "help/index.html", "CMakeCache.txt", "tests/core_tests"})
            test::write_host_file(source + "/" + file, std::string("bytes of ") + file);
    }
    int install(std::vector<std::string> args = {}) {
        args.insert(args.begin(), VELLOMIR_INSTALL_PROGRAM);
        args.insert(args.end(), {"--source", source});
        return test::run_on_device(device.root(), args);
    }
    int remove(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {VELLOMIR_INSTALL_PROGRAM, "--remove"});
        return test::run_on_device(device.root(), args);
    }
    std::string installed(const std::string& file) const {
        return device.host("Program Files/Vellomir/" + file);
    }

    test::TempDevice device;
    std::string source = device.host("build-program");
};

TEST_F(Installer, CopiesTheProgramsFilesAndRemovesThemAgain) {
    ASSERT_EQ(install(), 0);
    for (const char* file : {"vellomir", "Voicbeep.wav", "RecEnd.wav", "ENGLISH.lng",
                             "keyboard.txt", "skins/bin/default.skin", "help/index.html"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(test::read_host_file(installed(file)), std::string("bytes of ") + file);
    }
    EXPECT_FALSE(fs::exists(installed("CMakeCache.txt")));
    EXPECT_FALSE(fs::exists(installed("tests")));

    // Installing again over the installed program replaces its files.
    test::write_host_file(source + "/ENGLISH.lng", "newer");
    ASSERT_EQ(install(), 0);
    EXPECT_EQ(test::read_host_file(installed("ENGLISH.lng")), "newer");

    ASSERT_EQ(remove(), 0);
    EXPECT_FALSE(fs::exists(installed("")));
    // The files were copied, not moved.
    EXPECT_TRUE(fs::exists(source + "/vellomir"));
}

TEST_F(Installer, RemovalLeavesWhatIsNotThePackagesInTheProgramsFolder) {
    ASSERT_EQ(install(), 0);
    test::write_host_file(installed("notes.txt"), "the user's");
    ASSERT_EQ(remove(), 0);
    EXPECT_EQ(test::read_host_file(installed("notes.txt")), "the user's");
    EXPECT_FALSE(fs::exists(installed("vellomir")));
    EXPECT_FALSE(fs::exists(installed("skins")));
}

TEST_F(Installer, ACancellingInitStopsBeforeAnythingIsCopiedOrRemoved) {
    std::string marks = device.host("marks");
    fs::create_directories(marks);
    setenv("CANCELLING_SETUP_MARKS", marks.c_str(), 1);

    EXPECT_EQ(install({"--setup", VELLOMIR_CANCELLING_SETUP}), 1);
    EXPECT_TRUE(fs::exists(marks + "/Install_Init"));
    EXPECT_FALSE(fs::exists(marks + "/Install_Exit"));
    EXPECT_FALSE(fs::exists(installed("vellomir")));

    ASSERT_EQ(install(), 0);
    EXPECT_EQ(remove({"--setup", VELLOMIR_CANCELLING_SETUP}), 1);
    EXPECT_TRUE(fs::exists(marks + "/Uninstall_Init"));
    EXPECT_FALSE(fs::exists(marks + "/Uninstall_Exit"));
    EXPECT_TRUE(fs::exists(installed("vellomir")));
    unsetenv("CANCELLING_SETUP_MARKS");
}

TEST_F(Installer, WithoutItsSetupLibraryOrWithWrongArgumentsNothingHappens) {
    EXPECT_EQ(install({"--setup", device.host("missing.so")}), 1);
    EXPECT_FALSE(fs::exists(installed("vellomir")));
    EXPECT_EQ(test::run_on_device(device.root(), {VELLOMIR_INSTALL_PROGRAM, "--bogus"}), 2);
    EXPECT_EQ(test::run_on_device(device.root(), {VELLOMIR_INSTALL_PROGRAM, "--source"}), 2);
}

}  // namespace
