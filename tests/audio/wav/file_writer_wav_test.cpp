#include "audio/wav/file_writer_wav.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/wav/file_reader_wav.h"
#include "tests/audio/wav/wav_files.h"
#include "tests/support/log_switch.h"
#include "tests/support/media.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_device.h"

namespace {

using test::le16_text;
using test::le32;
using test::le32_text;

const AudioFormat mono8000{1, 16, 8000};
const AudioFormat stereo44100{2, 16, 44100};

class FileWriterWAVTest : public testing::Test {
  protected:
    const std::wstring path = L"\\My Documents\\x.wav";
    std::string host() const { return device.host("My Documents/x.wav"); }
    std::string bytes() const { return test::read_host_file(host()); }
    void put(const std::string& content) const { test::write_host_file(host(), content); }

    // A PCM file of the given format and data made by the writer itself.
    void make_pcm(AudioFormat format, u32 data_bytes, u8 first = 0) {
        FileWriterPCM w(path, false);
        w.on_data(test::pcm_bytes(data_bytes, format, first));
    }

    test::TempDevice device;
};

TEST_F(FileWriterWAVTest, ANewFileGetsItsHeaderWithTheFinalSizesWhenTheWriterGoes) {
    {
        FileWriterPCM w(path, false);
        EXPECT_TRUE(w.is_ok());
        w.on_data(test::pcm_bytes(10000, mono8000));
        w.on_data(test::pcm_bytes(6000, mono8000, 7));
        EXPECT_EQ(w.bytes_written(), 16000);
        EXPECT_TRUE(w.is_ok());
    }
    const std::string pcm = "RIFF" + le32_text(36 + 16000) + "WAVEfmt " + le32_text(16) +
                            le16_text(1) + le16_text(1) + le32_text(8000) + le32_text(16000) +
                            le16_text(2) + le16_text(16) + "data" + le32_text(16000);
    std::string file = bytes();
    ASSERT_EQ(file.size(), 44u + 16000);
    EXPECT_EQ(file.substr(0, 44), pcm);
    EXPECT_EQ(file.substr(44, 10000), test::text_of(test::counting_bytes(10000)));
    EXPECT_EQ(file.substr(10044), test::text_of(test::counting_bytes(6000, 7)));

    {
        FileWriterGSM w(path, false);
        w.on_data(test::gsm_blocks(3));
        EXPECT_EQ(w.bytes_written(), 195);
    }
    const std::string gsm = "RIFF" + le32_text(52 + 195) + "WAVEfmt " + le32_text(20) +
                            le16_text(49) + le16_text(1) + le32_text(8000) + le32_text(1625) +
                            le16_text(65) + le16_text(0) + le16_text(2) + le16_text(320) + "fact" +
                            le32_text(4) + le32_text(960) + "data" + le32_text(195);
    file = bytes();
    ASSERT_EQ(file.size(), 60u + 195);
    EXPECT_EQ(file.substr(0, 60), gsm);

    {
        FileWriterADPCM w(path, false);
        w.on_data(test::adpcm_blocks(10, 512, 22050));
        EXPECT_EQ(w.bytes_written(), 5120);
    }
    FileReaderADPCM reader(path);
    ASSERT_TRUE(reader.is_open());
    WavHeaderADPCM h = reader.header();
    EXPECT_EQ(h.data_offset, 90u);
    EXPECT_EQ(h.data_size, 5120u);
    EXPECT_EQ(h.riff_size, 82u + 5120);
    EXPECT_EQ(h.samples_per_block, 1012);
    EXPECT_EQ(h.fact_samples, 10120u);
    EXPECT_EQ(h.avg_bytes_per_sec, 512u * 22050 / 1012);
    EXPECT_EQ(h.format, (AudioFormat{1, 4, 22050}));
    EXPECT_EQ(h.coefficient_count, 7u);
}

TEST_F(FileWriterWAVTest, AWriterThatNeverGetsAChunkMakesNoFile) {
    {
        FileWriterADPCM w(path, false);
        EXPECT_TRUE(w.finish());
    }
    EXPECT_FALSE(std::filesystem::exists(host()));
}

TEST_F(FileWriterWAVTest, AppendingGoesOnBehindTheLastSampleAndCountsWhatIsThere) {
    // 1 s of PCM, 16 ADPCM blocks of 500 samples (sox's 1 s), 25 GSM blocks
    // (sox's 1 s, whose data size counts a pad byte behind them).
    {
        SCOPED_TRACE("PCM");
        make_pcm(mono8000, 16000, 1);
        {
            FileWriterPCM w(path, true);
            ASSERT_TRUE(w.is_ok());
            EXPECT_EQ(w.bytes_written(), 16000);
            w.on_data(test::pcm_bytes(48000, mono8000, 2));
            EXPECT_EQ(w.bytes_written(), 64000);
        }
        const std::string file = bytes();
        ASSERT_EQ(file.size(), 44u + 64000);
        EXPECT_EQ(le32(file, 40), 64000u);
        EXPECT_EQ(le32(file, 4), 64036u);
        EXPECT_EQ(file.substr(44, 16000), test::text_of(test::counting_bytes(16000, 1)));
        EXPECT_EQ(file.substr(44 + 16000), test::text_of(test::counting_bytes(48000, 2)));
    }
    {
        SCOPED_TRACE("ADPCM");
        put(test::read_media("adpcm_mono_8000.wav"));
        {
            FileWriterADPCM w(path, true);
            ASSERT_TRUE(w.is_ok());
            EXPECT_EQ(w.bytes_written(), 16 * 256);
            for (int i = 0; i < 10; ++i) w.on_data(test::adpcm_blocks(1, 256));
            EXPECT_EQ(w.bytes_written(), 26 * 256);
        }
        FileReaderADPCM reader(path);
        ASSERT_TRUE(reader.is_open());
        EXPECT_EQ(reader.header().fact_samples, 8000u + 10 * 500);
        EXPECT_EQ(reader.header().data_size, 26u * 256);
        EXPECT_EQ(reader.length(), 26);
        EXPECT_EQ(bytes().size(), 90u + 26 * 256);
    }
    {
        SCOPED_TRACE("GSM");
        put(test::read_media("gsm_8000.wav"));
        {
            FileWriterGSM w(path, true);
            ASSERT_TRUE(w.is_ok());
            EXPECT_EQ(w.bytes_written(), 25 * 65);
            w.on_data(test::gsm_blocks(4, 9));
            EXPECT_EQ(w.bytes_written(), 29 * 65);
        }
        const std::string file = bytes();
        ASSERT_EQ(file.size(), 60u + 29 * 65) << "the pad byte is gone";
        EXPECT_EQ(le32(file, 48), 8000u + 4 * 320);
        EXPECT_EQ(file.substr(60 + 25 * 65), test::text_of(test::counting_bytes(4 * 65, 9)));
        FileReaderGSM reader(path);
        EXPECT_EQ(reader.length(), 29);
    }
}

// Files whose sizes a crash, another program or a careless writer left wrong.
TEST_F(FileWriterWAVTest, AppendingTrustsNoSizeOfTheFile) {
    struct Case {
        const char* name;
        u32 data_in_file;  // PCM bytes behind the header
        u32 size_field;    // what the header says
        u32 kept;          // data bytes the append goes on behind
    };
    const Case cases[] = {
        {"never finalised", 16000, 0, 16000},
        {"top bit set", 16000, 0x80000010u, 16000},
        {"beyond the file", 16000, 90000, 16000},
        {"beyond the file, half a frame", 16001, 90000, 16000},
        {"odd size", 16001, 16001, 16000},
        {"shorter than the file", 16000, 8000, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_pcm(mono8000, c.data_in_file, 3);
        std::string file = bytes();
        test::put_le32(file, 40, c.size_field);
        put(file);
        {
            FileWriterPCM w(path, true);
            ASSERT_TRUE(w.is_ok());
            EXPECT_EQ(w.bytes_written(), s32(c.kept));
            w.on_data(test::pcm_bytes(2000, mono8000, 5));
        }
        file = bytes();
        ASSERT_EQ(file.size(), 44u + c.kept + 2000);
        EXPECT_EQ(le32(file, 40), c.kept + 2000);
        EXPECT_EQ(file.substr(44, c.kept), test::text_of(test::counting_bytes(c.kept, 3)));
        EXPECT_EQ(file.substr(44 + c.kept), test::text_of(test::counting_bytes(2000, 5)));
        FileReaderPCM reader(path);
        EXPECT_EQ(reader.length(), s32(c.kept + 2000));
    }
}

TEST_F(FileWriterWAVTest, AppendingSetsTheSampleCountFromTheBlocksInTheFile) {
    // fact: a sample count below what the blocks hold (a last block only partly
    // filled, or a count never written) and one above it.
    struct Case {
        const char* name;
        u32 fact;
    };
    // clang-format off
    const Case cases[] = {
        {"partly filled last block", 2300},
        {"never written", 0},
        {"too high", 9000}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            FileWriterADPCM w(path, false);
            w.on_data(test::adpcm_blocks(5, 256));
        }
        std::string file = bytes();
        ASSERT_EQ(le32(file, 78), 2500u) << "fact at 78";
        test::put_le32(file, 78, c.fact);
        put(file);
        {
            FileWriterADPCM w(path, true);
            ASSERT_TRUE(w.is_ok());
            w.on_data(test::adpcm_blocks(2, 256));
        }
        FileReaderADPCM reader(path);
        EXPECT_EQ(reader.header().fact_samples, 3500u);
        EXPECT_EQ(reader.length(), 7);
    }
}

// Files of other writers: a chunk of odd size with RIFF's pad byte before
// "fact" and "data", or no "fact" at all. The writer goes on in their layout and
// the readers then play the old blocks and the new.
TEST_F(FileWriterWAVTest, AppendingKeepsTheLayoutOfOtherWriters) {
    using namespace test::laid_out;
    struct Case {
        const char* name;
        Kind kind;
        bool fact;
    };
    const Case cases[] = {
        {"ADPCM, padded", ADPCM, true},
        {"ADPCM without fact", ADPCM, false},
        {"GSM, padded", GSM, true},
        {"GSM without fact", GSM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string chunks = chunk("LIST", "abc", true);
        if (c.fact)
            chunks += chunk("fact", le32_text(3 * samples_per_unit(c.kind)), true);
        const std::string before = file(c.kind, chunks, 3);
        put(before);
        s32 length = 0;
        if (c.kind == ADPCM) {
            {
                FileWriterADPCM w(path, true);
                ASSERT_TRUE(w.is_ok());
                w.on_data(test::adpcm_blocks(2, 256, 8000, 1, 3));
                EXPECT_TRUE(w.is_ok());
            }
            length = FileReaderADPCM(path).length();
        } else {
            {
                FileWriterGSM w(path, true);
                ASSERT_TRUE(w.is_ok());
                w.on_data(test::gsm_blocks(2, 3));
                EXPECT_TRUE(w.is_ok());
            }
            length = FileReaderGSM(path).length();
        }
        const std::string after = bytes();
        const u32 added = 2 * unit(c.kind);
        ASSERT_EQ(after.size(), before.size() + added);
        EXPECT_EQ(le32(after, 4), u32(after.size() - 8));
        EXPECT_EQ(le32(after, u32(before.size() - 3 * unit(c.kind) - 4)), 5 * unit(c.kind));
        EXPECT_EQ(length, 5);
    }
}

TEST_F(FileWriterWAVTest, TrailingChunksGoAndTheSizesArePatchedWhereTheReaderFoundThem) {
    // A file of another layout: an extra chunk before "data", a LIST behind it.
    std::string file = "RIFF" + le32_text(0) + "WAVEfmt " + le32_text(16) + le16_text(1) +
                       le16_text(1) + le32_text(8000) + le32_text(16000) + le16_text(2) +
                       le16_text(16) + "junk" + le32_text(6) + "abcdef" + "data" + le32_text(400) +
                       test::text_of(test::counting_bytes(400)) + "LIST" + le32_text(4) + "INFO";
    put(file);
    {
        FileWriterPCM w(path, true);
        ASSERT_TRUE(w.is_ok());
        w.on_data(test::pcm_bytes(100, mono8000, 50));
    }
    const std::string after = bytes();
    const size_t offset = 58;
    ASSERT_EQ(after.size(), offset + 500);
    EXPECT_EQ(after.substr(36, 14), "junk" + le32_text(6) + "abcdef") << "kept in place";
    EXPECT_EQ(le32(after, offset - 4), 500u);
    EXPECT_EQ(le32(after, 4), u32(offset + 500 - 8));
    EXPECT_EQ(after.substr(offset + 400), test::text_of(test::counting_bytes(100, 50)));
}

TEST_F(FileWriterWAVTest, AChunkTheWriterCannotWriteFailsItsStatus) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<WriterStatus>()> run;
        bool file;                 // a file is there then
        const std::string* holds;  // what it holds; null: not looked at
    };
    test::LogSwitch log(device);
    log.set(1);
    make_pcm(stereo44100, 400);
    const std::string stereo = bytes();
    const auto pcm_appended = [&] {
        put(stereo);
        auto w = std::make_unique<FileWriterPCM>(path, true);
        EXPECT_TRUE(w->is_ok());
        w->on_data(test::pcm_bytes(400, mono8000));
        w->on_data(test::pcm_bytes(400, stereo44100));
        return w;
    };
    const auto pcm_format_changed = [&] {
        auto w = std::make_unique<FileWriterPCM>(path, false);
        w->on_data(test::pcm_bytes(400, mono8000));
        EXPECT_TRUE(w->is_ok());
        w->on_data(test::pcm_bytes(400, AudioFormat{1, 16, 8001}));
        return w;
    };
    const auto adpcm_block_changed = [&] {
        auto w = std::make_unique<FileWriterADPCM>(path, false);
        w->on_data(test::adpcm_blocks(1, 256));
        EXPECT_TRUE(w->is_ok());
        w->on_data(test::adpcm_blocks(1, 512));
        return w;
    };
    const auto adpcm_three_channels = [&] {
        auto w = std::make_unique<FileWriterADPCM>(path, false);
        w->on_data(test::adpcm_blocks(1, 768, 8000, 3));
        return w;
    };
    // clang-format off
    const Case cases[] = {
        {"PCM of another format appended", pcm_appended, true, &stereo},
        {"PCM of another format after the first", pcm_format_changed, true, nullptr},
        {"ADPCM of another block size", adpcm_block_changed, true, nullptr},
        {"ADPCM of three channels", adpcm_three_channels, false, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(host());
        std::unique_ptr<WriterStatus> w = c.run();
        EXPECT_FALSE(w->is_ok());
        EXPECT_FALSE(w->finish());
        w.reset();
        EXPECT_EQ(std::filesystem::exists(host()), c.file);
        if (c.holds) {
            EXPECT_EQ(bytes(), *c.holds) << "nothing written";
        }
    }
    EXPECT_NE(log.text().find(L"FileWriterPCM {\\My Documents\\x.wav}: chunk of another format"),
              std::wstring::npos);
    EXPECT_NE(log.text().find(L"FileWriterADPCM {\\My Documents\\x.wav}: cannot write the format"),
              std::wstring::npos);
}

TEST_F(FileWriterWAVTest, AFileThatCannotBeContinuedIsRefusedAtOpen) {
    test::LogSwitch log(device);
    log.set(1);
    // 8000 Hz mono ADPCM in 512-byte blocks: the encoder makes 256 at that rate.
    WavHeaderADPCM h;
    h.format_tag = WavHeader::tag_adpcm;
    h.format = AudioFormat{1, 4, 8000};
    h.block_align = 512;
    h.samples_per_block = 1012;
    h.avg_bytes_per_sec = 4047;
    h.fmt_size = 50;
    h.set_standard_coefficients();
    h.fact_samples = 1012;
    h.data_size = 512;
    h.riff_size = 82 + 512;
    test::MemoryStream out;
    ASSERT_TRUE(h.write(out));
    const std::string odd_blocks = out.bytes + std::string(512, 'x');
    // The same file without its "data" chunk: the size of the chunk the search
    // ended on must not count as old data.
    std::string no_data = odd_blocks;
    no_data.replace(no_data.find("data"), 4, "dat_");
    struct Case {
        const char* name;
        std::string content;
        const wchar_t* line;
    };
    const Case cases[] = {
        {"block size", odd_blocks, L"cannot continue a file of this block size"},
        {"not a WAV file", "RIFF, but not really", L"cannot continue {\\My Documents\\x.wav}"},
        {"a PCM file", test::read_media("pcm_s16_mono_8000.wav"), L"no header of its kind"},
        {"no data chunk", no_data, L"no header of its kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.content);
        {
            FileWriterADPCM w(path, true);
            EXPECT_FALSE(w.is_ok());
            EXPECT_EQ(w.bytes_written(), 0);
            w.on_data(test::adpcm_blocks(1, 256));
            EXPECT_FALSE(w.finish());
        }
        EXPECT_EQ(bytes(), c.content) << "left as it was";
        EXPECT_NE(log.text().find(c.line), std::wstring::npos);
    }
}

TEST_F(FileWriterWAVTest, AFileThatCannotBeOpenedIsLoggedWithTheHostsError) {
    test::LogSwitch log(device);
    log.set(1);
    const std::wstring missing = L"\\No Such Folder\\x.wav";
    {
        FileWriterPCM w(missing, true);
        EXPECT_FALSE(w.is_ok());
    }
    {
        FileWriterGSM w(missing, false);
        EXPECT_TRUE(w.is_ok()) << "nothing to write yet";
        w.on_data(test::gsm_blocks(1));
        EXPECT_FALSE(w.is_ok());
        EXPECT_EQ(w.bytes_written(), 0);
    }
    EXPECT_EQ(log.text(),
              L"FileWriterPCM open {\\No Such Folder\\x.wav} error=2\n"
              L"FileWriterGSM open {\\No Such Folder\\x.wav} error=2\n");
}

// A recording cut short (the program killed, the battery out) keeps what the
// sizes said at the last second, a pause or the stop.
TEST_F(FileWriterWAVTest, TheSizesInTheFileFollowTheRecordingAsItGoes) {
    FileWriterPCM w(path, false);
    // 0.1 s pieces: the sizes are written after each full second.
    for (int i = 0; i < 9; ++i) w.on_data(test::pcm_bytes(1600, mono8000));
    EXPECT_EQ(le32(bytes(), 40), 0u);
    w.on_data(test::pcm_bytes(1600, mono8000));
    EXPECT_EQ(le32(bytes(), 40), 16000u);
    EXPECT_EQ(le32(bytes(), 4), 16036u);
    for (int i = 0; i < 5; ++i) w.on_data(test::pcm_bytes(1600, mono8000));
    EXPECT_EQ(le32(bytes(), 40), 16000u);
    // A pause or the stop.
    EXPECT_TRUE(w.finish());
    EXPECT_EQ(le32(bytes(), 40), 24000u);
    EXPECT_EQ(le32(bytes(), 4), 24036u);
    // Going on after finish writes behind the data, not over the header.
    w.on_data(test::pcm_bytes(1600, mono8000, 9));
    EXPECT_TRUE(w.finish());
    const std::string file = bytes();
    ASSERT_EQ(file.size(), 44u + 25600);
    EXPECT_EQ(file.substr(44 + 24000), test::text_of(test::counting_bytes(1600, 9)));
    EXPECT_EQ(w.bytes_written(), 25600);

    // GSM: 1625 bytes a second.
    const std::wstring gsm_path = L"\\My Documents\\g.wav";
    FileWriterGSM g(gsm_path, false);
    for (int i = 0; i < 24; ++i) g.on_data(test::gsm_blocks(1));
    EXPECT_EQ(le32(test::read_host_file(device.host("My Documents/g.wav")), 56), 0u);
    g.on_data(test::gsm_blocks(1));
    const std::string gsm = test::read_host_file(device.host("My Documents/g.wav"));
    EXPECT_EQ(le32(gsm, 56), 1625u);
    EXPECT_EQ(le32(gsm, 48), 8000u) << "fact";
}

// The document's tick, five times a second: after each, the sizes in the file
// count every frame or block written, so a killed recording keeps them.
TEST_F(FileWriterWAVTest, WriteThroughPutsTheSizesOfAllThatWasWrittenIntoTheFile) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<WriterStatus>(std::function<void()>&)> make;
        u32 data_size_at, fact_at;  // fact_at 0: none
        u32 unit, samples_per_unit;
    };
    const auto pcm_writer = [this](std::function<void()>& feed) {
        auto w = std::make_unique<FileWriterPCM>(path, false);
        feed = [p = w.get()] { p->on_data(test::pcm_bytes(320, mono8000)); };
        return w;
    };
    const auto adpcm_writer = [this](std::function<void()>& feed) {
        auto w = std::make_unique<FileWriterADPCM>(path, false);
        feed = [p = w.get()] { p->on_data(test::adpcm_blocks(1, 256)); };
        return w;
    };
    const auto gsm_writer = [this](std::function<void()>& feed) {
        auto w = std::make_unique<FileWriterGSM>(path, false);
        feed = [p = w.get()] { p->on_data(test::gsm_blocks(2)); };
        return w;
    };
    // clang-format off
    const Case cases[] = {
        {"PCM", pcm_writer, 40, 0, 2, 1},
        {"ADPCM", adpcm_writer, 86, 78, 256, 500},
        {"GSM", gsm_writer, 56, 48, 65, 320},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::function<void()> feed;
        std::unique_ptr<WriterStatus> w = c.make(feed);
        for (int tick = 1; tick <= 3; ++tick) {
            feed();
            w->write_through();
            const std::string file = bytes();
            const u32 data = u32(w->bytes_written());
            ASSERT_GT(data, 0u);
            EXPECT_EQ(le32(file, c.data_size_at), data);
            EXPECT_EQ(le32(file, 4), u32(file.size() - 8));
            EXPECT_EQ(file.size(), c.data_size_at + 4 + data);
            if (c.fact_at) {
                EXPECT_EQ(le32(file, c.fact_at), data / c.unit * c.samples_per_unit);
            }
        }
        EXPECT_TRUE(w->is_ok());
    }
}

// The file-size limit of the process makes the host take only part of a write,
// as a full disk does; other tests run in processes of their own.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }
    bool ok = false;

  private:
    struct rlimit old_;
    void (*old_handler_)(int);
};

TEST_F(FileWriterWAVTest, AShortWriteKeepsTheWholeFramesAndFailsTheStatus) {
    struct Case {
        const char* name;
        u32 header;
        u32 room;  // data bytes the limit leaves
        u32 kept;
        std::function<std::unique_ptr<WriterStatus>()> run;
    };
    const auto pcm_twice = [&] {
        auto w = std::make_unique<FileWriterPCM>(path, false);
        w->on_data(test::pcm_bytes(1024, stereo44100));
        w->on_data(test::pcm_bytes(1024, stereo44100));
        return w;
    };
    const auto gsm_twice = [&] {
        auto w = std::make_unique<FileWriterGSM>(path, false);
        w->on_data(test::gsm_blocks(2));
        w->on_data(test::gsm_blocks(2));
        return w;
    };
    const auto adpcm_once = [&] {
        auto w = std::make_unique<FileWriterADPCM>(path, false);
        w->on_data(test::adpcm_blocks(2, 512, 22050));
        return w;
    };
    // clang-format off
    const Case cases[] = {
        // 1001 of 1024 bytes of 16-bit stereo: 250 frames.
        {"PCM", 44, 1001, 1000, pcm_twice},
        {"GSM", 60, 3 * 65 + 10, 3 * 65, gsm_twice},
        {"ADPCM", 90, 512 + 511, 512, adpcm_once},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(host());
        std::unique_ptr<WriterStatus> w;
        {
            FileSizeLimit limit(c.header + c.room);
            ASSERT_TRUE(limit.ok);
            w = c.run();
            EXPECT_FALSE(w->is_ok());
            EXPECT_EQ(w->bytes_written(), s32(c.kept));
            EXPECT_FALSE(w->finish());
            // The writer goes while the limit still holds: its sizes fit in place.
            w.reset();
        }
        const std::string file = bytes();
        ASSERT_EQ(file.size(), c.header + c.kept);
        EXPECT_EQ(le32(file, c.header - 4), c.kept);
        EXPECT_EQ(le32(file, 4), c.header + c.kept - 8);
    }
}

}  // namespace
