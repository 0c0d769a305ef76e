#include "audio/mp3/file_writer_mp3.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

// A file that keeps what is written to it and the size of every write, and
// can be told to take only so many bytes in all.
class FakeFile : public File {
  public:
    explicit FakeFile(std::string* bytes, std::vector<u32>* writes)
        : File(L"\\no such folder\\none", FILE_READ), bytes_(bytes), writes_(writes) {}

    bool is_open() override { return true; }
    u32 write(const void* source, u32 n) override {
        writes_->push_back(n);
        u32 take = room < 0 ? n : u32(std::min<long long>(n, room));
        if (room >= 0)
            room -= take;
        bytes_->insert(position_, static_cast<const char*>(source), take);
        position_ += take;
        return take;
    }
    u32 size() override { return u32(bytes_->size()); }
    bool seek(u32 position) override {
        position_ = position;
        return true;
    }
    u32 tell() override { return u32(position_); }

    long long room = -1;

  private:
    std::string* bytes_;
    std::vector<u32>* writes_;
    size_t position_ = 0;
};

Mp3Chunk coded(u32 size, u8 first = 0) {
    SharedBuffer data(size);
    for (u32 i = 0; i < size; ++i) data.data()[i] = u8(first + i);
    return Mp3Chunk{data, s32(size)};
}

std::string joined(const std::vector<Mp3Chunk>& chunks) {
    std::string out;
    for (const Mp3Chunk& c : chunks)
        out.append(reinterpret_cast<const char*>(c.data.bytes()), u32(c.length));
    return out;
}

class FileWriterMP3Test : public testing::Test {
  protected:
    // A writer over a fake file that already holds old bytes.
    FileWriterMP3& make(bool append, const std::string& old = "", long long room = -1) {
        bytes = old;
        auto file = std::make_unique<FakeFile>(&bytes, &writes);
        file->room = room;
        fake = file.get();
        writer = std::make_unique<FileWriterMP3>(std::move(file), L"\\My Documents\\x.mp3", append);
        return *writer;
    }

    test::TempDevice device;
    std::string bytes;
    std::vector<u32> writes;
    FakeFile* fake = nullptr;
    std::unique_ptr<FileWriterMP3> writer;
};

TEST_F(FileWriterMP3Test, GathersSmallChunksIntoWritesOfAtMostTheBufferSize) {
    FileWriterMP3& w = make(false);
    std::vector<Mp3Chunk> chunks;
    for (int i = 0; i < 120; ++i) chunks.push_back(coded(300, u8(i)));
    for (const Mp3Chunk& c : chunks) w.on_data(c);
    // 54 chunks of 300 fit into 16384 bytes; the 55th makes the first write.
    ASSERT_EQ(writes, (std::vector<u32>{16200, 16200}));
    EXPECT_TRUE(w.finish());
    EXPECT_EQ(writes.back(), 12u * 300);
    EXPECT_EQ(bytes, joined(chunks));
    EXPECT_EQ(w.bytes_written(), 120 * 300);
    EXPECT_TRUE(w.is_ok());
}

TEST_F(FileWriterMP3Test, WritesAChunkLargerThanTheBufferStraightThrough) {
    FileWriterMP3& w = make(false);
    // clang-format off
    std::vector<Mp3Chunk> chunks = {coded(300, 1),
                                    coded(300, 2),
                                    coded(20000, 3),
                                    coded(300, 4)};
    // clang-format on
    for (const Mp3Chunk& c : chunks) w.on_data(c);
    EXPECT_EQ(writes, (std::vector<u32>{600, 20000}));
    EXPECT_TRUE(w.finish());
    EXPECT_EQ(bytes, joined(chunks));
}

TEST_F(FileWriterMP3Test, CountsBytesWhenTheyArriveAndTakesLengthAsTheCount) {
    FileWriterMP3& w = make(false);
    w.on_data(coded(300));
    EXPECT_EQ(w.bytes_written(), 300) << "counted while still in the buffer";
    EXPECT_TRUE(writes.empty());
    // A chunk that stands for fewer bytes than it holds, and one that claims more.
    Mp3Chunk shorter = coded(100, 50);
    shorter.length = 40;
    Mp3Chunk longer = coded(10, 80);
    longer.length = 1000;
    w.on_data(shorter);
    w.on_data(longer);
    w.on_data(Mp3Chunk());
    EXPECT_EQ(w.bytes_written(), 350);
    EXPECT_TRUE(w.finish());
    EXPECT_EQ(bytes.size(), 350u);
    EXPECT_EQ(bytes.substr(300, 40), joined({coded(40, 50)}));
    EXPECT_EQ(bytes.substr(340), joined({coded(10, 80)}));
}

TEST_F(FileWriterMP3Test, AShortWriteMakesTheWriterNotOkForGood) {
    struct Case {
        const char* name;
        long long room;
        std::vector<u32> chunks;
        size_t writes_made;
        const wchar_t* line;
    };
    const std::vector<Case> cases = {
        {"buffered write", 10000, {16000, 1000, 300, 20000}, 1, L"FileWriterMP3::on_data1 error="},
        {"straight write", 16000, {100, 20000, 300, 20000}, 2, L"FileWriterMP3::on_data2 error="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogSwitch log(device);
        log.set(1);
        writes.clear();
        FileWriterMP3& w = make(false, "", c.room);
        s32 when_failed = -1;
        for (u32 size : c.chunks) {
            w.on_data(coded(size));
            if (!w.is_ok() && when_failed < 0)
                when_failed = w.bytes_written();
        }
        EXPECT_FALSE(w.is_ok());
        EXPECT_EQ(writes.size(), c.writes_made) << "later chunks are dropped";
        EXPECT_FALSE(w.finish());
        EXPECT_EQ(writes.size(), c.writes_made);
        EXPECT_EQ(w.bytes_written(), when_failed) << "dropped chunks are not counted";
        writer.reset();
        EXPECT_EQ(writes.size(), c.writes_made) << "nothing more written when the writer goes";
        const std::wstring text = log.text();
        const size_t at = text.find(c.line);
        EXPECT_NE(at, std::wstring::npos) << "logged";
        EXPECT_EQ(text.find(L"FileWriterMP3", at + 1), std::wstring::npos) << "logged once";
    }
}

TEST_F(FileWriterMP3Test, TheLastBytesThatDoNotFitMakeFinishFail) {
    FileWriterMP3& w = make(false, "", 500);
    w.on_data(coded(300));
    w.on_data(coded(300));
    EXPECT_TRUE(w.is_ok()) << "nothing written yet";
    EXPECT_FALSE(w.finish());
    EXPECT_FALSE(w.is_ok());
}

TEST_F(FileWriterMP3Test, AppendingGoesBehindTheOldBytesAndCountsThem) {
    FileWriterMP3& w = make(true, std::string(5000, 'a'));
    EXPECT_EQ(w.bytes_written(), 5000);
    w.on_data(coded(300, 7));
    EXPECT_EQ(w.bytes_written(), 5300);
    EXPECT_TRUE(w.finish());
    EXPECT_EQ(bytes, std::string(5000, 'a') + joined({coded(300, 7)}));
}

TEST_F(FileWriterMP3Test, WriteThroughHandsTheGatheredBytesToTheFileAndGoesOn) {
    FileWriterMP3& w = make(false);
    w.write_through();
    EXPECT_TRUE(writes.empty()) << "nothing gathered, nothing written";
    w.on_data(coded(300, 1));
    w.on_data(coded(200, 2));
    w.write_through();
    EXPECT_EQ(writes, (std::vector<u32>{500}));
    EXPECT_EQ(bytes, joined({coded(300, 1), coded(200, 2)}));
    w.on_data(coded(100, 3));
    EXPECT_TRUE(w.finish());
    EXPECT_EQ(bytes, joined({coded(300, 1), coded(200, 2), coded(100, 3)}));

    // A write that falls short makes the writer not ok, as any other does.
    FileWriterMP3& full = make(false, "", 100);
    full.on_data(coded(300));
    full.write_through();
    EXPECT_FALSE(full.is_ok());
    writes.clear();
    full.write_through();
    EXPECT_TRUE(writes.empty());
}

TEST_F(FileWriterMP3Test, DestructionWritesWhatIsStillBuffered) {
    make(false);
    writer->on_data(coded(300, 9));
    writer.reset();
    EXPECT_EQ(bytes, joined({coded(300, 9)}));
}

// Real files of the device.
TEST(FileWriterMP3Files, ANewFileThatGotNoByteIsDeletedAndAnAppendedOneKept) {
    test::TempDevice device;
    {
        FileWriterMP3 w(L"\\My Documents\\empty.mp3", false);
        EXPECT_TRUE(w.is_ok());
    }
    EXPECT_FALSE(std::ifstream(device.host("My Documents/empty.mp3")).good());

    test::write_host_file(device.host("My Documents/old.mp3"), "");
    {
        FileWriterMP3 w(L"\\My Documents\\old.mp3", true);
        EXPECT_TRUE(w.is_ok());
    }
    EXPECT_TRUE(std::ifstream(device.host("My Documents/old.mp3")).good());

    {
        FileWriterMP3 w(L"\\My Documents\\one.mp3", false);
        w.on_data(coded(3, 'x'));
        EXPECT_TRUE(w.finish());
    }
    EXPECT_EQ(test::read_host_file(device.host("My Documents/one.mp3")), "xyz");
}

TEST(FileWriterMP3Files, AFileThatCannotBeOpenedIsNotOkAndLoggedWithTheHostsError) {
    struct Case {
        const char* name;
        const wchar_t* path;
        bool append;
        unsigned error;         // the host's
        const wchar_t* before;  // a line logged before the writer's own
    };
    const wchar_t* const held =
        L"File::File {\\My Documents\\held.mp3} sharing violation error=32\n";
    // clang-format off
    const std::vector<Case> cases = {
        {"missing folder", L"\\No Such Folder\\x.mp3", false, ENOENT, L""},
        // Refuses even root, who may write into any read-only folder.
        {"parent is a file", L"\\My Documents\\plain.txt\\x.mp3", false, ENOTDIR, L""},
        {"read-only folder", L"\\My Documents\\Locked\\x.mp3", false, EACCES, L""},
        {"being written", L"\\My Documents\\held.mp3", false, EBUSY, held},
        {"being written, continued", L"\\My Documents\\held.mp3", true, EBUSY, held},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDevice device;
        test::write_host_file(device.host("My Documents/plain.txt"), "text");
        std::filesystem::create_directories(device.host("My Documents/Locked"));
        std::filesystem::permissions(
            device.host("My Documents/Locked"),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (c.error == EACCES && geteuid() == 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": root writes into read-only folders\n";
            continue;
        }
        File holder(L"\\My Documents\\held.mp3", FILE_CREATE);
        ASSERT_EQ(holder.write("recorded", 8), 8u);
        test::LogSwitch log(device);
        log.set(1);
        {
            FileWriterMP3 w(c.path, c.append);
            EXPECT_FALSE(w.is_ok());
            w.on_data(coded(300));
            EXPECT_EQ(w.bytes_written(), 0);
            EXPECT_FALSE(w.finish());
        }
        EXPECT_EQ(log.text(), std::wstring(c.before) + L"FileWriterMP3 open {" + c.path +
                                  L"} error=" + std::to_wstring(c.error) + L"\n");
        // The other writer's recording is neither emptied nor deleted.
        EXPECT_EQ(test::read_host_file(device.host("My Documents/held.mp3")), "recorded");
    }
}

}  // namespace
