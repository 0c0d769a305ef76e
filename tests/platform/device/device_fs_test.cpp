#include "platform/device/device_fs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/utf8.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;

class DeviceFs : public ::testing::Test {
  protected:
    std::string resolve(const std::wstring& device_path) {
        std::string host;
        EXPECT_TRUE(platform::host_path(device_path, &host));
        return host;
    }
    test::TempDevice device;
};

TEST_F(DeviceFs, FirstUseMakesTheExpectedFolders) {
    resolve(L"\\");
    for (const char* name : {"Temp", "My Documents", "Windows"})
        EXPECT_TRUE(fs::is_directory(device.host(name))) << name;
}

TEST_F(DeviceFs, ExpectedFolderInAnotherCaseIsNotMadeTwice) {
    fs::create_directories(device.host("temp"));
    resolve(L"\\x");
    EXPECT_FALSE(fs::exists(device.host("Temp")));
    EXPECT_EQ(resolve(L"\\TEMP\\log.txt"), device.host("temp/log.txt"));
}

TEST_F(DeviceFs, NamesAreFoundWithoutRegardToCase) {
    test::write_host_file(device.host("My Documents/Calls/Anna Örn.MP3"), "x");
    struct Case {
        std::wstring device;
        std::string host;
    };
    const std::vector<Case> cases = {
        {L"\\my documents\\calls\\anna örn.mp3", "My Documents/Calls/Anna Örn.MP3"},
        {L"\\MY DOCUMENTS\\CALLS\\ANNA ÖRN.MP3", "My Documents/Calls/Anna Örn.MP3"},
        {L"/My Documents/Calls/", "My Documents/Calls"},
        {L"\\\\My Documents\\.\\calls", "My Documents/Calls"},
        {L"My Documents", "My Documents"},
        // A new name keeps its case, and so does everything behind it.
        {L"\\my documents\\New Folder\\Sub\\A.txt", "My Documents/New Folder/Sub/A.txt"},
        // A host path given as a device path stays on the device.
        {L"/etc/passwd", "etc/passwd"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve(c.device), device.host(c.host));
    EXPECT_EQ(resolve(L"\\"), device.root());
}

TEST_F(DeviceFs, AnExactSpellingWinsOverAnotherCase) {
    test::write_host_file(device.host("Temp/a.txt"), "lower");
    test::write_host_file(device.host("Temp/A.txt"), "upper");
    EXPECT_EQ(resolve(L"\\Temp\\A.txt"), device.host("Temp/A.txt"));
    EXPECT_EQ(resolve(L"\\Temp\\a.txt"), device.host("Temp/a.txt"));
}

TEST_F(DeviceFs, PathsThatWouldLeaveTheirMountAreRefused) {
    fs::create_directories(device.host("Temp"));
    fs::create_directory_symlink("/etc", device.host("Temp/link"));
    fs::create_symlink("/etc/passwd", device.host("Temp/file-link"));
    const std::vector<std::wstring> refused = {
        L"\\..\\x",
        L"..",
        L"\\Temp\\..\\..\\etc\\passwd",
        L"\\Temp/../x",
        std::wstring(L"\\Temp\\a\0b", 9),
        L"\\Temp\\link\\passwd",
        L"\\temp\\LINK\\passwd",
        L"\\Temp\\file-link",
    };
    for (const std::wstring& path : refused) {
        std::string host = "unchanged";
        EXPECT_FALSE(platform::host_path(path, &host)) << platform::to_utf8(path);
        EXPECT_EQ(host, "unchanged");
    }
    // Dots inside a name are only a name.
    EXPECT_EQ(resolve(L"\\Temp\\..a\\b..\\...\\"), device.host("Temp/..a/b../..."));
}

TEST_F(DeviceFs, StorageCardsAndTheProgramFolderAreMounts) {
    device.write_device_ini(
        "[system]\nprogram = prog\n"
        "[card]\nfolder = cards/one\n"
        "[card]\nfolder = cards/two\n");
    fs::create_directories(device.host("cards/one/Music"));
    struct Case {
        std::wstring device;
        std::string host;
        std::wstring mount;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {L"\\Storage Card\\music\\a.mp3", "cards/one/Music/a.mp3", L"\\Storage Card"},
        {L"\\STORAGE CARD", "cards/one", L"\\Storage Card"},
        {L"\\Storage Card2\\a.mp3", "cards/two/a.mp3", L"\\Storage Card2"},
        {L"\\Storage Card22\\a.mp3", "Storage Card22/a.mp3", L"\\"},
        {L"\\Storage\\Card", "Storage/Card", L"\\"},
        {L"\\program files\\vellomir\\skins\\x.skin", "prog/skins/x.skin", L"\\Program Files\\Vellomir"},
        {L"\\Program Files\\Vellomir2", "Program Files/Vellomir2", L"\\"},
        {L"\\My Documents\\x", "My Documents/x", L"\\"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(resolve(c.device), device.host(c.host)) << platform::to_utf8(c.device);
        platform::Mount mount;
        ASSERT_TRUE(platform::find_mount(c.device, &mount));
        EXPECT_EQ(mount.device_folder, c.mount) << platform::to_utf8(c.device);
    }
    std::string host;
    EXPECT_FALSE(platform::host_path(L"\\Storage Card\\..\\..\\x", &host));
}

// The way back, by which an installed program knows its own device path: the
// deepest mount wins, whole components only, and ".." on the host is resolved
// before the mounts are compared.
TEST_F(DeviceFs, AHostFileInAMountHasItsDevicePath) {
    device.write_device_ini("[system]\nprogram = prog\n[card]\nfolder = cards/one\n");
    fs::create_directories(device.host("prog"));
    fs::create_directories(device.host("cards/one"));
    struct Case {
        std::string host;
        std::wstring device;  // empty: in no mount
    };
    const std::vector<Case> cases = {
        {device.host("prog/Vellomir.exe"), L"\\Program Files\\Vellomir\\Vellomir.exe"},
        {device.host("cards/one/My Tallumo/a.mp3"), L"\\Storage Card\\My Tallumo\\a.mp3"},
        {device.host("cards/onex/a.mp3"), L"\\cards\\onex\\a.mp3"},
        {device.host("Windows/x.exe"), L"\\Windows\\x.exe"},
        {device.host("prog/../Temp/x"), L"\\Temp\\x"},
        {device.root(), L"\\"},
        {device.root() + "/../elsewhere/Vellomir.exe", L""},
        {"/usr/bin/env", L""},
    };
    for (const Case& c : cases) {
        std::wstring path;
        EXPECT_EQ(platform::device_path_of_host(c.host, &path), !c.device.empty()) << c.host;
        if (!c.device.empty()) {
            EXPECT_EQ(path, c.device) << c.host;
        }
    }
}

TEST_F(DeviceFs, TheMountTableListsRootProgramAndCards) {
    device.write_device_ini("[card]\nname = SD\nfolder = /media/sd\n");
    std::vector<platform::Mount> table = platform::mount_table();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].device_folder, L"\\");
    EXPECT_EQ(table[0].host_folder, device.root());
    EXPECT_EQ(table[0].card, -1);
    EXPECT_EQ(table[1].device_folder, L"\\SD");
    EXPECT_EQ(table[1].host_folder, "/media/sd");
    EXPECT_EQ(table[1].card, 0);
}

}  // namespace
