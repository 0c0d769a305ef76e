#include "core/files/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/files/file.h"
#include "core/files/file_info.h"
#include "platform/device/file_system.h"
#include "tests/support/log_switch.h"
#include "tests/support/other_volume.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;

class FileOps : public ::testing::Test {
  protected:
    test::TempDevice device;
};

TEST_F(FileOps, CreateDirectoryMakesEveryLevelAndLogsEachAttempt) {
    test::LogSwitch log(device);
    log.set(1);
    os::create_directory(L"%my_documents%/Calls/Incoming/");
    EXPECT_TRUE(fs::is_directory(device.host("My Documents/Calls/Incoming")));
    EXPECT_EQ(log.text(),
              L"CreateDirectoryW {} result=false\n"
              L"CreateDirectoryW {\\My Documents} result=false\n"
              L"CreateDirectoryW {\\My Documents\\Calls} result=true\n"
              L"CreateDirectoryW {\\My Documents\\Calls\\Incoming} result=true\n");
}

TEST_F(FileOps, ExistsAndDelete) {
    test::write_host_file(device.host("My Documents/a.mp3"), "x");
    EXPECT_TRUE(os::file_exists(L"\\My Documents\\A.MP3"));
    EXPECT_TRUE(os::file_exists(L"\\My Documents"));
    // Taken as given: a macro is not expanded.
    EXPECT_FALSE(os::file_exists(L"%my_documents%\\a.mp3"));
    EXPECT_FALSE(os::delete_file(L"%my_documents%"));
    EXPECT_TRUE(os::delete_file(L"%my_documents%/a.mp3"));
    EXPECT_FALSE(os::file_exists(L"\\My Documents\\a.mp3"));
    EXPECT_FALSE(os::delete_file(L"\\My Documents\\a.mp3"));
}

TEST_F(FileOps, RefusalsOfAFileBeingWrittenAreLoggedAndTheFileKept) {
    test::LogSwitch log(device);
    log.set(1);
    File writer(L"%my_documents%/rec.mp3", FILE_CREATE);
    ASSERT_TRUE(writer.is_open());
    ASSERT_EQ(writer.write("recorded", 8), 8u);
    File second(L"%my_documents%/rec.mp3", FILE_CREATE);
    EXPECT_FALSE(second.is_open());
    EXPECT_FALSE(os::delete_file(L"%my_documents%/rec.mp3"));
    FileInfo info(L"%my_documents%/rec.mp3");
    EXPECT_FALSE(info.move_to(L"%my_documents%/moved.mp3"));
    EXPECT_EQ(info.last_error(), platform::ERROR_SHARING_VIOLATION);
    // A reader is let in; other failures say nothing here.
    File reader(L"%my_documents%/rec.mp3", FILE_READ);
    EXPECT_TRUE(reader.is_open());
    EXPECT_FALSE(os::delete_file(L"%my_documents%/missing.mp3"));
    EXPECT_EQ(test::read_host_file(device.host("My Documents/rec.mp3")), "recorded");
    EXPECT_EQ(log.text(),
              L"File::File {\\My Documents\\rec.mp3} sharing violation error=32\n"
              L"os::delete_file {\\My Documents\\rec.mp3} sharing violation error=32\n"
              L"FileInfo::move_to {\\My Documents\\rec.mp3} sharing violation error=32\n");
}

TEST_F(FileOps, RefusalsOfAFolderThatHoldsAFileBeingWrittenAreLogged) {
    test::LogSwitch log(device);
    fs::create_directories(device.host("My Documents/My Tallumo/Empty"));
    auto writer = std::make_unique<File>(L"%my_documents%/My Tallumo/rec.mp3", FILE_CREATE);
    ASSERT_TRUE(writer->is_open());
    log.set(1);
    EXPECT_FALSE(FileInfo(L"%my_documents%/My Tallumo").move_to(L"\\Moved"));
    EXPECT_FALSE(os::remove_directory(L"%my_documents%/My Tallumo/"));
    EXPECT_FALSE(os::remove_directory(L"%my_documents%"));
    // An empty folder beside goes, and says nothing.
    EXPECT_TRUE(os::remove_directory(L"%my_documents%/My Tallumo/Empty"));
    EXPECT_TRUE(fs::is_directory(device.host("My Documents/My Tallumo")));
    EXPECT_FALSE(fs::exists(device.host("My Documents/My Tallumo/Empty")));
    EXPECT_EQ(log.text(),
              L"FileInfo::move_to {\\My Documents\\My Tallumo} sharing violation error=32\n"
              L"os::remove_directory {\\My Documents\\My Tallumo} sharing violation error=32\n"
              L"os::remove_directory {\\My Documents} sharing violation error=32\n");
    writer.reset();
    EXPECT_TRUE(FileInfo(L"%my_documents%/My Tallumo").move_to(L"\\Moved"));
}

TEST_F(FileOps, SpaceIsAskedOfTheVolumeThatHoldsThePath) {
    fs::create_directories(device.host("card"));
    device.write_device_ini("[card]\nfolder = card\ncapacity = 5000000\nfree = 1234567\n");
    struct Case {
        const wchar_t* path;
        double free;  // < 0: that of main memory
        double total;
    };
    const double main_free = os::free_space(L"\\");
    const double main_total = os::total_space(L"\\");
    ASSERT_GT(main_total, 5000000.0);
    const std::vector<Case> cases = {
        {L"\\Storage Card\\My Documents\\My Tallumo\\x.mp3", 1234567, 5000000},
        {L"\\storage card", 1234567, 5000000},
        {L"%my_documents%\\My Tallumo", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        if (c.free >= 0) {
            EXPECT_EQ(os::free_space(c.path), c.free);
            EXPECT_EQ(os::total_space(c.path), c.total);
        } else {
            // Free space moves with other programs; the volume is the same.
            EXPECT_NEAR(os::free_space(c.path), main_free, main_total / 100);
            EXPECT_EQ(os::total_space(c.path), main_total);
        }
    }
    EXPECT_EQ(os::free_space(L"\\..\\x"), 0);
}

class FileInfoTest : public FileOps {};

TEST_F(FileInfoTest, MissingFileHasDefaults) {
    FileInfo info(L"%my_documents%\\missing.mp3");
    EXPECT_FALSE(info.exists());
    EXPECT_EQ(info.size(), 0u);
    EXPECT_EQ(info.modified().file_time(), 0u);
    EXPECT_EQ(info.created().year(), DateTime().year());
    EXPECT_EQ(info.last_error(), platform::ERROR_FILE_NOT_FOUND);
}

TEST_F(FileInfoTest, FactsOfAFileAndAFolder) {
    test::write_host_file(device.host("My Documents/rec.mp3"), std::string(1500, 'x'));
    FileInfo file(L"%my_documents%/REC.mp3");
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 1500u);
    EXPECT_EQ(file.path(), L"%my_documents%/REC.mp3");
    EXPECT_FALSE(file.attributes() & platform::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_GE(file.modified().year(), 2020);
    FileInfo folder(L"\\My Documents\\");
    EXPECT_TRUE(folder.exists());
    EXPECT_TRUE(folder.attributes() & platform::FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FileInfoTest, MoveOntoAnExistingNameFailsAndKeepsBoth) {
    test::write_host_file(device.host("My Documents/a.mp3"), "new");
    test::write_host_file(device.host("My Documents/b.mp3"), "recording");
    FileInfo info(L"\\My Documents\\a.mp3");
    EXPECT_FALSE(info.move_to(L"\\My Documents\\b.mp3"));
    EXPECT_EQ(info.last_error(), platform::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(test::read_host_file(device.host("My Documents/b.mp3")), "recording");
    EXPECT_EQ(test::read_host_file(device.host("My Documents/a.mp3")), "new");
    // The object still describes the old place after a move.
    EXPECT_TRUE(info.move_to(L"%my_documents%\\c.mp3"));
    EXPECT_EQ(info.last_error(), platform::ERROR_SUCCESS);
    EXPECT_EQ(info.path(), L"\\My Documents\\a.mp3");
    EXPECT_TRUE(info.exists());
    EXPECT_FALSE(FileInfo(L"\\My Documents\\a.mp3").exists());
}

TEST_F(FileInfoTest, MoveAcrossVolumesKeepsContentAndTime) {
    test::OtherVolumeFolder card(device.root());
    if (card.folder().empty())
        GTEST_SKIP() << "no second file system on this host";
    device.write_device_ini("[card]\nfolder = " + card.folder() + "\n");
    test::write_host_file(device.host("My Documents/rec.mp3"), std::string(70000, 'r'));
    FileInfo before(L"\\My Documents\\rec.mp3");
    ASSERT_TRUE(before.exists());
    os::create_directory(L"\\Storage Card\\My Tallumo");
    ASSERT_TRUE(before.move_to(L"\\Storage Card\\My Tallumo\\rec.mp3"));
    FileInfo after(L"\\Storage Card\\My Tallumo\\rec.mp3");
    ASSERT_TRUE(after.exists());
    EXPECT_EQ(after.size(), 70000u);
    EXPECT_EQ(after.modified().file_time(), before.modified().file_time());
    EXPECT_FALSE(FileInfo(L"\\My Documents\\rec.mp3").exists());
}

}  // namespace
