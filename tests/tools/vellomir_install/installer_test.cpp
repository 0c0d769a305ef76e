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
        for (const char* file : {"screens/vellomir", "Voicbeep.wav", "RecEnd.wav", "ENGLISH.lng",
                                 "keyboard.txt", "skins/bin/default.skin", "help/index.html",
                                 "CMakeCache.txt", "tests/core_tests", "screens/libscreens.a"})
            test::write_host_file(source + "/" + file, std::string("bytes of ") + file);
        fs::permissions(source + "/screens/vellomir", fs::perms::owner_all);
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
    int where_installed(std::string* out) {
        return test::run_on_device(device.root(), {VELLOMIR_INSTALL_PROGRAM, "--where"}, out);
    }
    std::string installed(const std::string& file) const {
        return device.host("Program Files/Vellomir/" + file);
    }

    test::TempDevice device;
    std::string source = device.host("build-program");
};

TEST_F(Installer, CopiesTheProgramsFilesAndRemovesThemAgain) {
    std::string where;
    EXPECT_EQ(where_installed(&where), 1);
    ASSERT_EQ(install(), 0);
    for (const char* file : {"Voicbeep.wav", "RecEnd.wav", "ENGLISH.lng", "keyboard.txt",
                             "skins/bin/default.skin", "help/index.html"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(test::read_host_file(installed(file)), std::string("bytes of ") + file);
    }
    // The program goes in under the device's name for it, still executable.
    EXPECT_EQ(test::read_host_file(installed("Vellomir.exe")), "bytes of screens/vellomir");
    EXPECT_NE(fs::status(installed("Vellomir.exe")).permissions() & fs::perms::owner_exec,
              fs::perms::none);
    ASSERT_EQ(where_installed(&where), 0);
    EXPECT_EQ(where, installed("Vellomir.exe") + "\n");
    for (const char* file : {"CMakeCache.txt", "tests", "screens", "vellomir"})
        EXPECT_FALSE(fs::exists(installed(file))) << file;

    // Installing again over the installed program replaces its files.
    test::write_host_file(source + "/ENGLISH.lng", "newer");
    ASSERT_EQ(install(), 0);
    EXPECT_EQ(test::read_host_file(installed("ENGLISH.lng")), "newer");

    ASSERT_EQ(remove(), 0);
    EXPECT_FALSE(fs::exists(installed("")));
    // The files were copied, not moved.
    EXPECT_TRUE(fs::exists(source + "/screens/vellomir"));
    EXPECT_EQ(where_installed(&where), 1);
}

TEST_F(Installer, AnotherProgramFileCanBeNamedAndAMissingOneFails) {
    test::write_host_file(device.host("other/prog"), "another build");
    ASSERT_EQ(install({"--program", device.host("other/prog")}), 0);
    EXPECT_EQ(test::read_host_file(installed("Vellomir.exe")), "another build");

    // Without its program the package is not installed, but what could be
    // copied is, as the handheld's installer reports a file it could not copy.
    fs::remove_all(installed(""));
    fs::remove(source + "/screens/vellomir");
    EXPECT_EQ(install(), 1);
    EXPECT_FALSE(fs::exists(installed("Vellomir.exe")));
}

TEST_F(Installer, RefusesToInstallTheProgramsFolderOntoItself) {
    ASSERT_EQ(install(), 0);
    EXPECT_EQ(
        test::run_on_device(device.root(), {VELLOMIR_INSTALL_PROGRAM, "--source", installed(""),
                                            "--program", installed("Vellomir.exe")}),
        1);
    EXPECT_EQ(test::read_host_file(installed("Vellomir.exe")), "bytes of screens/vellomir");
}

TEST_F(Installer, RemovalLeavesWhatIsNotThePackagesInTheProgramsFolder) {
    ASSERT_EQ(install(), 0);
    test::write_host_file(installed("notes.txt"), "the user's");
    ASSERT_EQ(remove(), 0);
    EXPECT_EQ(test::read_host_file(installed("notes.txt")), "the user's");
    EXPECT_FALSE(fs::exists(installed("Vellomir.exe")));
    EXPECT_FALSE(fs::exists(installed("skins")));
}

TEST_F(Installer, ACancellingInitStopsBeforeAnythingIsCopiedOrRemoved) {
    std::string marks = device.host("marks");
    fs::create_directories(marks);
    setenv("CANCELLING_SETUP_MARKS", marks.c_str(), 1);

    EXPECT_EQ(install({"--setup", VELLOMIR_CANCELLING_SETUP}), 1);
    EXPECT_TRUE(fs::exists(marks + "/Install_Init"));
    EXPECT_FALSE(fs::exists(marks + "/Install_Exit"));
    EXPECT_FALSE(fs::exists(installed("Vellomir.exe")));

    ASSERT_EQ(install(), 0);
    EXPECT_EQ(remove({"--setup", VELLOMIR_CANCELLING_SETUP}), 1);
    EXPECT_TRUE(fs::exists(marks + "/Uninstall_Init"));
    EXPECT_FALSE(fs::exists(marks + "/Uninstall_Exit"));
    EXPECT_TRUE(fs::exists(installed("Vellomir.exe")));
    unsetenv("CANCELLING_SETUP_MARKS");
}

TEST_F(Installer, WithoutItsSetupLibraryOrWithWrongArgumentsNothingHappens) {
    EXPECT_EQ(install({"--setup", device.host("missing.so")}), 1);
    EXPECT_FALSE(fs::exists(installed("Vellomir.exe")));
    EXPECT_EQ(test::run_on_device(device.root(), {VELLOMIR_INSTALL_PROGRAM, "--bogus"}), 2);
    EXPECT_EQ(test::run_on_device(device.root(), {VELLOMIR_INSTALL_PROGRAM, "--source"}), 2);
}

}  // namespace
