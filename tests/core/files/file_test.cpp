#include "core/files/file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "tests/support/temp_device.h"

namespace {

class FileTest : public ::testing::Test {
  protected:
    std::string host(const std::string& name) { return device.host("My Documents/" + name); }
    test::TempDevice device;
};

std::string read_all(File& f) {
    std::string out(f.size(), '\0');
    EXPECT_TRUE(f.seek(0));
    out.resize(f.read(out.data(), static_cast<u32>(out.size())));
    return out;
}

TEST_F(FileTest, Modes) {
    struct Case {
        int mode;
        bool existing;  // the file holds "hello" before the open
        bool opens;
        u32 position;       // right after the open
        std::string after;  // the file after writing "ab"
        bool readable;
    };
    const std::vector<Case> cases = {
        {FILE_READ, false, false, 0, "", false},
        {FILE_READ, true, true, 0, "hello", true},
        {FILE_CREATE, false, true, 0, "ab", false},
        {FILE_CREATE, true, true, 0, "ab", false},
        {FILE_APPEND, false, true, 0, "ab", false},
        {FILE_APPEND, true, true, 5, "helloab", false},
        {FILE_READ_WRITE, false, true, 0, "ab", true},
        {FILE_READ_WRITE, true, true, 0, "abllo", true},
        {7, true, true, 0, "abllo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " existing " << c.existing);
        std::filesystem::remove(host("f.bin"));
        if (c.existing)
            test::write_host_file(host("f.bin"), "hello");
        {
            File f(L"%my_documents%/f.bin", c.mode);
            ASSERT_EQ(f.is_open(), c.opens);
            EXPECT_EQ(f.tell(), c.position);
            // A file that is not open, or open for reading only, takes nothing.
            EXPECT_EQ(f.write("ab", 2), c.after.find("ab") == std::string::npos ? 0u : 2u);
            char byte = 0;
            EXPECT_EQ(f.seek(0) && f.read(&byte, 1) == 1, c.readable);
        }
        if (c.opens) {
            EXPECT_EQ(test::read_host_file(host("f.bin")), c.after);
        } else {
            EXPECT_FALSE(std::filesystem::exists(host("f.bin")));
        }
    }
}

TEST_F(FileTest, AClosedFileAnswersZeroAndFalse) {
    File f(L"\\My Documents\\missing.bin", FILE_READ);
    char buffer[4];
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(f.read(buffer, 4), 0u);
    EXPECT_EQ(f.write("abcd", 4), 0u);
    EXPECT_EQ(f.skip(4), 0u);
    EXPECT_EQ(f.size(), 0u);
    EXPECT_EQ(f.tell(), 0u);
    EXPECT_FALSE(f.seek(0));
    EXPECT_FALSE(f.truncate(0));
    EXPECT_FALSE(f.flush());
}

// A recording whose name another program removed goes on into a file no one
// can find; the writers ask for that.
TEST_F(FileTest, AnOpenFileLosesItsNameWhenItsLastNameIsRemoved) {
    File f(L"\\My Documents\\rec.wav", FILE_CREATE);
    ASSERT_TRUE(f.is_open());
    EXPECT_FALSE(f.lost_name());
    std::filesystem::remove(host("rec.wav"));
    EXPECT_TRUE(f.lost_name());
    File closed(L"\\My Documents\\missing.bin", FILE_READ);
    EXPECT_FALSE(closed.lost_name()) << "a file not open has no name to lose";
}

TEST_F(FileTest, OnlyRegularFilesOpen) {
    std::filesystem::create_directories(host("folder"));
    EXPECT_FALSE(File(L"\\My Documents\\folder", FILE_READ).is_open());
    EXPECT_FALSE(File(L"\\My Documents\\folder", FILE_READ_WRITE).is_open());
    EXPECT_FALSE(File(L"\\My Documents\\..\\..\\x", FILE_CREATE).is_open());
    // A pipe named like a recording neither opens nor holds the open.
    ASSERT_EQ(mkfifo(host("pipe.mp3").c_str(), 0600), 0);
    for (int mode : {FILE_READ, FILE_CREATE, FILE_APPEND, FILE_READ_WRITE})
        EXPECT_FALSE(File(L"\\My Documents\\pipe.mp3", mode).is_open()) << mode;
}

TEST_F(FileTest, NamesAreFoundInAnyCaseAndKeepTheirsWhenNew) {
    test::write_host_file(host("Old.TXT"), "old");
    File old(L"\\my documents\\old.txt", FILE_READ);
    EXPECT_EQ(read_all(old), "old");
    File created(L"\\MY DOCUMENTS\\New.Txt", FILE_CREATE);
    EXPECT_TRUE(created.is_open());
    EXPECT_TRUE(std::filesystem::exists(host("New.Txt")));
}

TEST_F(FileTest, SkipMovesForwardsOnly) {
    test::write_host_file(host("s.bin"), "0123456789");
    File f(L"\\My Documents\\s.bin", FILE_READ);
    struct Case {
        u32 start;
        u32 n;
        u32 skipped;
        u32 position;
    };
    const std::vector<Case> cases = {
        {4, 0, 0, 4},
        {4, 3, 3, 7},
        {4, 100, 100, 104},                          // past the end is allowed
        {4, 0x80000000u, 0x80000000u, 0x80000004u},  // 2^31 is forwards, not backwards
        {4, 0xFFFFFFFFu, 0xFFFFFFFBu, 0xFFFFFFFFu},  // stops at the last position a u32 holds
        {0xFFFFFFFFu, 1, 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(f.seek(c.start));
        EXPECT_EQ(f.skip(c.n), c.skipped) << c.n;
        EXPECT_EQ(f.tell(), c.position) << c.n;
    }
    ASSERT_TRUE(f.seek(4));
    f.skip(2);
    char byte = 0;
    ASSERT_EQ(f.read(&byte, 1), 1u);
    EXPECT_EQ(byte, '6');
}

TEST_F(FileTest, TruncateLeavesThePositionAtTheNewEnd) {
    File f(L"\\My Documents\\t.bin", FILE_READ_WRITE);
    ASSERT_EQ(f.write("0123456789", 10), 10u);
    ASSERT_TRUE(f.truncate(4));
    EXPECT_EQ(f.size(), 4u);
    EXPECT_EQ(f.tell(), 4u);
    ASSERT_TRUE(f.truncate(6));  // growing fills with zeros
    EXPECT_EQ(read_all(f), std::string("0123\0\0", 6));
    EXPECT_TRUE(f.flush());
}

TEST_F(FileTest, LargeWritesAndReadsComeWhole) {
    std::vector<u8> data(3 << 20);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<u8>(i * 7);
    File f(L"\\My Documents\\big.bin", FILE_READ_WRITE);
    ASSERT_EQ(f.write(data.data(), static_cast<u32>(data.size())), data.size());
    std::vector<u8> back(data.size() + 10);
    ASSERT_TRUE(f.seek(0));
    EXPECT_EQ(f.read(back.data(), static_cast<u32>(back.size())), data.size());
    back.resize(data.size());
    EXPECT_EQ(back, data);
}

}  // namespace
