#include "audio/wav/file_reader_wav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/audio/wav/wav_files.h"
#include "tests/support/media.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_device.h"

namespace {

namespace laid_out = test::laid_out;
using test::le32;
using test::le32_text;

// Every chunk a producer hands out until its empty one, pulled size at a time.
template <class T>
struct PulledAll {
    std::string bytes;
    size_t chunks = 0;
    bool whole_units = true;  // every chunk a whole number of unit bytes
    bool ended = false;       // the empty chunk came (and not the loop's limit)
};

template <class T>
PulledAll<T> pull_all(Producer<T>& producer, s32 size, u32 unit) {
    PulledAll<T> out;
    // No file here needs more than this many pulls; more means a reader that
    // never ends.
    for (int i = 0; i < 1000000; ++i) {
        T chunk;
        producer.get_data(chunk, size);
        if (chunk.empty()) {
            out.ended = true;
            break;
        }
        ++out.chunks;
        out.whole_units = out.whole_units && chunk.data.size() % unit == 0 &&
                          chunk.data.size() <= u64(unit) * u32(size);
        out.bytes += test::text_of(chunk.data);
    }
    return out;
}

class FileReaderWAVTest : public testing::Test {
  protected:
    std::wstring put(const std::string& content, const std::string& name = "x.wav") {
        test::write_host_file(device.host("My Documents/" + name), content);
        return L"\\My Documents\\" + std::wstring(name.begin(), name.end());
    }

    test::TempDevice device;
};

struct SoxCase {
    const char* file;
    AudioFormat format;  // what playback gets
    s32 length;          // bytes for PCM, blocks for the coded kinds
    s32 bitrate;
    double seconds;
};

// Opens the fixture with reader R and pulls it all, size at a time: every byte
// of its sample data (whole blocks for the coded kinds) in whole units.
template <class R>
void expect_reads_all(const std::wstring& path, const std::string& content, const SoxCase& c,
                      s32 size) {
    R reader(path);
    ASSERT_TRUE(reader.is_open());
    const auto h = reader.header();
    EXPECT_EQ(reader.channels(), c.format.channels);
    EXPECT_EQ(reader.bits(), c.format.bits);
    EXPECT_EQ(reader.rate(), c.format.rate);
    EXPECT_EQ(reader.bitrate(), c.bitrate);
    EXPECT_EQ(reader.length(), c.length);
    EXPECT_NEAR(reader.length_seconds(), c.seconds, 1e-9);
    const bool pcm = h.format_tag == WavHeader::tag_pcm;
    const u32 data = pcm ? h.data_size : u32(c.length) * h.block_align;
    auto got = pull_all(reader, size, h.block_align);
    EXPECT_TRUE(got.ended);
    EXPECT_TRUE(got.whole_units);
    EXPECT_EQ(got.bytes, content.substr(h.data_offset, data));
    EXPECT_EQ(reader.position(), c.length);
    EXPECT_TRUE(reader.is_eof());
    EXPECT_TRUE(reader.is_open());
}

TEST_F(FileReaderWAVTest, ReadsTheFilesSoxWritesInWholeUnitsAtEveryRequestSize) {
    const SoxCase cases[] = {
        {"pcm_u8_mono_8000.wav", {1, 8, 8000}, 8000, 64000, 1.0},
        {"pcm_u8_stereo_11025.wav", {2, 8, 11025}, 22050, 176400, 1.0},
        {"pcm_s16_mono_22050.wav", {1, 16, 22050}, 44100, 352800, 1.0},
        {"pcm_s16_stereo_44100.wav", {2, 16, 44100}, 176400, 1411200, 1.0},
        {"adpcm_mono_8000.wav", {1, 16, 8000}, 16, 32768, 1.0},
        // 22050 samples in blocks of 1012: the last block, partly filled, counts.
        {"adpcm_mono_22050.wav", {1, 16, 22050}, 22, 89248, 22.0 * 1012 / 22050},
        {"adpcm_stereo_44100.wav", {2, 16, 44100}, 22, 354880, 22.0 * 2036 / 44100},
        {"gsm_8000.wav", {1, 16, 8000}, 25, 13000, 1.0},
    };
    for (const SoxCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string content = test::read_media(c.file);
        const std::wstring path = put(content);
        const std::string name = c.file;
        for (s32 size : {1, 7, 16384}) {
            SCOPED_TRACE(size);
            if (name.rfind("pcm", 0) == 0)
                expect_reads_all<FileReaderPCM>(path, content, c, size);
            else if (name.rfind("adpcm", 0) == 0)
                expect_reads_all<FileReaderADPCM>(path, content, c, size);
            else
                expect_reads_all<FileReaderGSM>(path, content, c, size);
        }
    }
}

std::string pcm_file(u32 data_size, u32 data_in_file, AudioFormat f = {2, 16, 44100}) {
    WavHeaderPCM h;
    h.format_tag = WavHeader::tag_pcm;
    h.format = f;
    h.block_align = u16(f.channels * f.bits / 8);
    h.avg_bytes_per_sec = h.block_align * u32(f.rate);
    h.fmt_size = 16;
    h.data_size = data_size;
    h.riff_size = 36 + data_size;
    test::MemoryStream out;
    EXPECT_TRUE(h.write(out));
    return out.bytes + test::text_of(test::counting_bytes(data_in_file));
}

TEST_F(FileReaderWAVTest, PcmSeeksToWholeFramesWithinTheData) {
    FileReaderPCM reader(put(pcm_file(4000, 4000)));
    ASSERT_TRUE(reader.is_open());
    struct Case {
        s32 to;
        s32 position;
    };
    // clang-format off
    const Case cases[] = {{1003, 1000},
                          {-5, 0},
                          {4000, 4000},
                          {999999, 4000},
                          {2, 0},
                          {3999, 3996}};
    // clang-format on
    for (const Case& c : cases) {
        reader.seek(c.to);
        EXPECT_EQ(reader.position(), c.position) << c.to;
    }
    reader.seek(1003);
    AudioChunk chunk;
    reader.get_data(chunk, 2);
    EXPECT_EQ(test::text_of(chunk.data), test::text_of(test::counting_bytes(8, u8(1000))));
    EXPECT_EQ(reader.position(), 1008);
    EXPECT_EQ(reader.seconds_to_position(0.5), 22050 * 4);
    EXPECT_DOUBLE_EQ(reader.position_to_seconds(44100 * 4), 1.0);
    reader.seek_seconds(0.01);
    EXPECT_EQ(reader.position(), 441 * 4);
}

TEST_F(FileReaderWAVTest, PcmTrustsNoDataSize) {
    struct Case {
        const char* name;
        u32 size_field;
        u32 in_file;
        s32 length;
        u32 handed_out;
        bool open_at_end;  // a short read ends the reader
    };
    const Case cases[] = {
        {"never finalised", 0, 4002, 4002, 4000, true},
        {"top bit set", 0x80000000u, 4000, 4000, 4000, true},
        {"beyond the file", 90000, 4002, 90000, 4000, false},
        {"exact", 4000, 4000, 4000, 4000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (s32 size : {1, 7, 16384}) {
            FileReaderPCM reader(put(pcm_file(c.size_field, c.in_file)));
            ASSERT_TRUE(reader.is_open());
            EXPECT_EQ(reader.length(), c.length);
            PulledAll<AudioChunk> got = pull_all(reader, size, 4);
            EXPECT_TRUE(got.ended);
            EXPECT_TRUE(got.whole_units);
            EXPECT_EQ(got.bytes, test::text_of(test::counting_bytes(c.handed_out)));
            EXPECT_TRUE(reader.is_eof());
            EXPECT_EQ(reader.is_open(), c.open_at_end);
        }
    }
}

std::string adpcm_file(u32 fact, u32 blocks, u32 extra_bytes) {
    WavHeaderADPCM h;
    h.format_tag = WavHeader::tag_adpcm;
    h.format = AudioFormat{1, 4, 8000};
    h.block_align = 256;
    h.samples_per_block = 500;
    h.avg_bytes_per_sec = 4096;
    h.fmt_size = 50;
    h.set_standard_coefficients();
    h.fact_samples = fact;
    h.data_size = blocks * 256 + extra_bytes;
    h.riff_size = 82 + h.data_size;
    test::MemoryStream out;
    EXPECT_TRUE(h.write(out));
    return out.bytes + test::text_of(test::counting_bytes(h.data_size));
}

TEST_F(FileReaderWAVTest, BlockReadersCountBlocksAndNeverHandOutAPartialOne) {
    struct Case {
        const char* name;
        u32 fact;
        u32 blocks;
        u32 extra;
        s32 length;
        u32 handed_out;  // blocks
    };
    const Case cases[] = {
        {"fact 2500", 2500, 5, 100, 5, 5},
        {"last block partly filled", 2300, 5, 0, 5, 5},
        {"fact beyond the data", 5000, 5, 100, 5, 5},
        {"fact 0", 0, 5, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (s32 size : {1, 7, 16384}) {
            FileReaderADPCM reader(put(adpcm_file(c.fact, c.blocks, c.extra)));
            ASSERT_TRUE(reader.is_open());
            EXPECT_EQ(reader.length(), c.length);
            PulledAll<AdpcmChunk> got = pull_all(reader, size, 256);
            EXPECT_TRUE(got.ended);
            EXPECT_TRUE(got.whole_units);
            EXPECT_EQ(got.bytes, test::text_of(test::counting_bytes(c.handed_out * 256)));
            EXPECT_EQ(reader.position(), s32(c.handed_out));
        }
    }
    FileReaderADPCM reader(put(adpcm_file(2500, 5, 100)));
    AdpcmChunk chunk;
    reader.get_data(chunk, 1);
    EXPECT_EQ(chunk.channels, 1);
    EXPECT_EQ(chunk.bits, 4);
    EXPECT_EQ(chunk.rate, 8000);
    EXPECT_EQ(chunk.block_align, 256);
    EXPECT_EQ(chunk.data.size(), 256u);
}

// Pulls everything from a reader of the kind at path: its length and bytes.
struct Opened {
    bool open = false;
    s32 length = -1;
    std::string bytes;
};

Opened open_as(laid_out::Kind kind, const std::wstring& path) {
    Opened out;
    auto take = [&](auto& reader) {
        out.open = reader.is_open();
        out.length = reader.length();
        out.bytes = pull_all(reader, 3, laid_out::unit(kind)).bytes;
    };
    if (kind == laid_out::PCM) {
        FileReaderPCM reader(path);
        take(reader);
    } else if (kind == laid_out::ADPCM) {
        FileReaderADPCM reader(path);
        take(reader);
    } else {
        FileReaderGSM reader(path);
        take(reader);
    }
    return out;
}

// RIFF pads a chunk of odd size with one byte; this system's older files have
// no pad. Both are read, before "fact" and before "data".
TEST_F(FileReaderWAVTest, ChunksOfOddSizeAreReadPaddedOrNot) {
    using namespace laid_out;
    for (Kind kind : {PCM, ADPCM, GSM}) {
        for (bool pad : {true, false}) {
            SCOPED_TRACE(std::to_string(kind) + (pad ? " padded" : " unpadded"));
            std::string chunks = chunk("LIST", "abc", pad);
            if (kind != PCM)
                chunks += chunk("fact", le32_text(4 * samples_per_unit(kind)), pad);
            chunks += chunk("junk", "x", pad);
            Opened got = open_as(kind, put(file(kind, chunks, 4)));
            ASSERT_TRUE(got.open);
            EXPECT_EQ(got.length, s32(kind == PCM ? 4 * unit(kind) : 4));
            EXPECT_EQ(got.bytes, test::text_of(test::counting_bytes(4 * unit(kind))));
        }
    }
}

// A count of samples that is 0, missing or more than the data holds says
// nothing: the blocks in the data are played, as a writer appending counts them.
TEST_F(FileReaderWAVTest, BlockReadersCountTheDataWhenFactSaysNothing) {
    using namespace laid_out;
    struct Case {
        const char* name;
        const char* fact;  // null: no "fact" chunk
        u32 fact_blocks;
        s32 length;
    };
    const Case cases[] = {
        {"fact 0", "fact", 0, 5},
        {"no fact", nullptr, 0, 5},
        {"fact beyond the data", "fact", 9, 5},
        {"fact within the data", "fact", 3, 3},
    };
    for (Kind kind : {ADPCM, GSM}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " " + c.name);
            const std::string fact =
                c.fact ? chunk(c.fact, le32_text(c.fact_blocks * samples_per_unit(kind)), true)
                       : std::string();
            Opened got = open_as(kind, put(file(kind, fact, 5)));
            ASSERT_TRUE(got.open);
            EXPECT_EQ(got.length, c.length);
            EXPECT_EQ(got.bytes, test::text_of(test::counting_bytes(u32(c.length) * unit(kind))));
        }
    }
}

TEST_F(FileReaderWAVTest, BlockReadersSeekWithinZeroToTheLength) {
    FileReaderADPCM reader(put(adpcm_file(2500, 5, 100)));
    struct Case {
        s32 to;
        s32 position;
        u8 first;  // the first byte then read (counting bytes: the block's offset)
    };
    // clang-format off
    const Case cases[] = {{3, 3, u8(3 * 256)},
                          {-3, 0, 0},
                          {99, 5, 0},
                          {5, 5, 0},
                          {1, 1, u8(256)}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        reader.seek(c.to);
        EXPECT_EQ(reader.position(), c.position);
        AdpcmChunk chunk;
        reader.get_data(chunk, 1);
        if (c.position == 5) {
            EXPECT_TRUE(chunk.empty());
            EXPECT_TRUE(reader.is_eof());
        } else {
            ASSERT_EQ(chunk.data.size(), 256u);
            EXPECT_EQ(chunk.data.bytes()[0], c.first);
            // The reader sits one block further on.
            EXPECT_EQ(reader.position(), c.position + 1);
        }
    }
}

TEST_F(FileReaderWAVTest, GsmCountsItsBlocksAndSeconds) {
    FileReaderGSM reader(put(test::read_media("gsm_8000.wav")));
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(reader.length(), 25);
    EXPECT_EQ(reader.bitrate(), 13000);
    EXPECT_EQ(reader.seconds_to_position(2.0), 50);
    EXPECT_EQ(reader.seconds_to_position(0.05), 1);
    EXPECT_DOUBLE_EQ(reader.position_to_seconds(25), 1.0);
    EXPECT_DOUBLE_EQ(reader.length_seconds(), 1.0);
    reader.seek_seconds(0.5);
    EXPECT_EQ(reader.position(), 12);
    EXPECT_DOUBLE_EQ(reader.position_seconds(), 12 * 0.04);
}

TEST_F(FileReaderWAVTest, AFileThatIsNotOfTheKindGivesAReaderThatIsNotOpen) {
    const std::string pcm = test::read_media("pcm_s16_mono_8000.wav");
    const std::string gsm = test::read_media("gsm_8000.wav");
    const std::string adpcm = test::read_media("adpcm_mono_8000.wav");
    EXPECT_FALSE(FileReaderPCM(put(gsm)).is_open());
    EXPECT_FALSE(FileReaderADPCM(put(pcm)).is_open());
    EXPECT_FALSE(FileReaderGSM(put(adpcm)).is_open());
    EXPECT_FALSE(FileReaderPCM(put(pcm.substr(0, 30))).is_open());
    FileReaderPCM missing(L"\\My Documents\\none.wav");
    EXPECT_FALSE(missing.is_open());
    EXPECT_TRUE(missing.is_eof());
    EXPECT_EQ(missing.length(), 0);
    EXPECT_EQ(missing.position_to_seconds(100), 0.0) << "no frame size";
    EXPECT_EQ(missing.seconds_to_position(1.0), 0);
    AudioChunk chunk;
    missing.get_data(chunk, 100);
    EXPECT_TRUE(chunk.empty());
    EXPECT_FALSE(missing.pump(100));
    FileReaderGSM none(L"\\My Documents\\none.wav");
    GsmChunk block;
    none.get_data(block, 10);
    EXPECT_TRUE(block.empty());
    EXPECT_FALSE(none.pump(10));
    EXPECT_TRUE(none.is_eof());
}

TEST_F(FileReaderWAVTest, PumpPushesEverythingDownstream) {
    struct Sink : Consumer<AudioChunk> {
        void on_data(const AudioChunk& chunk) override { bytes += test::text_of(chunk.data); }
        std::string bytes;
    } sink;
    FileReaderPCM reader(put(pcm_file(40000, 40000)));
    connect<AudioChunk>(&reader, &sink);
    EXPECT_TRUE(reader.pump(30002));
    EXPECT_EQ(sink.bytes, test::text_of(test::counting_bytes(30000)));
    EXPECT_FALSE(reader.pump(20000)) << "the data ends first";
    EXPECT_EQ(sink.bytes.size(), 40000u);

    struct BlockSink : Consumer<GsmChunk> {
        void on_data(const GsmChunk& chunk) override { blocks += chunk.data.size() / 65; }
        u32 blocks = 0;
    } blocks;
    FileReaderGSM gsm(put(test::read_media("gsm_8000.wav"), "g.wav"));
    connect<GsmChunk>(&gsm, &blocks);
    EXPECT_TRUE(gsm.pump(24));
    EXPECT_EQ(blocks.blocks, 24u);
    EXPECT_FALSE(gsm.pump(2));
    EXPECT_EQ(blocks.blocks, 25u);
    connect<GsmChunk>(&gsm, nullptr);
    connect<AudioChunk>(&reader, nullptr);
}

}  // namespace
