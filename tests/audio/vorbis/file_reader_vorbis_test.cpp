#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/vorbis/file_reader_vorbis.h"
#include "tests/support/media.h"
#include "tests/support/pcm_checks.h"
#include "tests/support/temp_device.h"

namespace {

const std::wstring path = L"\\My Documents\\x.ogg";

class FileReaderVorbisTest : public testing::Test {
  protected:
    void write(const std::string& bytes) {
        test::write_host_file(device.host("My Documents/x.ogg"), bytes);
    }
    test::TempDevice device;
};

TEST_F(FileReaderVorbisTest, ReadsTheFileToItsEndAsOggdecDecodesIt) {
    struct Case {
        const char* file;
        s32 channels;
        const char* reference;
    };
    const Case cases[] = {
        {"tones_44100.ogg", 1, "tones_44100.ogg.ref.wav"},
        {"tone_stereo_44100.ogg", 2, nullptr},
    };
    for (const Case& c : cases) {
        write(test::read_media(c.file));
        FileReaderVorbis reader(path);
        ASSERT_TRUE(reader.is_open()) << c.file;
        EXPECT_EQ(reader.channels(), c.channels) << c.file;
        EXPECT_EQ(reader.rate(), 44100) << c.file;
        EXPECT_EQ(reader.bits(), 16) << c.file;
        EXPECT_GT(reader.bitrate(), 0) << c.file;
        EXPECT_EQ(reader.length(), c.channels == 1 ? 88200 : 44100) << c.file;
        test::Pulled pulled = test::pull_all(reader, 16384);
        ASSERT_TRUE(pulled.ended) << c.file;
        EXPECT_TRUE(pulled.one_format) << c.file;
        EXPECT_LE(pulled.largest_frames, 8192) << c.file;
        EXPECT_EQ(pulled.format, (AudioFormat{c.channels, 16, 44100})) << c.file;
        EXPECT_EQ(s64(pulled.samples.size()), s64(reader.length()) * c.channels) << c.file;
        EXPECT_EQ(reader.position(), reader.length()) << c.file;
        EXPECT_TRUE(reader.is_eof()) << c.file;
        if (c.reference) {
            // Tremor decodes in fixed point, oggdec in floats: close, not equal.
            std::vector<s16> ref = test::wav_samples(test::read_media(c.reference));
            ASSERT_EQ(ref.size(), pulled.samples.size()) << c.file;
            EXPECT_GT(test::snr_db(ref, pulled.samples, 0), 40.0) << c.file;
        }
    }
}

TEST_F(FileReaderVorbisTest, IsAtItsEndOnlyAtTheLastSample) {
    write(test::read_media("tones_44100.ogg"));
    FileReaderVorbis reader(path);
    ASSERT_TRUE(reader.is_open());
    s32 length = reader.length();
    reader.seek(length - 1);
    EXPECT_EQ(reader.position(), length - 1);
    EXPECT_FALSE(reader.is_eof());
    AudioChunk out;
    reader.get_data(out, 100);
    EXPECT_EQ(out.frames(), 1);
    EXPECT_TRUE(reader.is_eof());
    reader.get_data(out, 100);
    EXPECT_TRUE(out.empty());
}

TEST_F(FileReaderVorbisTest, SeeksAreClamped) {
    write(test::read_media("tones_44100.ogg"));
    FileReaderVorbis reader(path);
    ASSERT_TRUE(reader.is_open());
    struct Case {
        s32 to, position;
    };
    // clang-format off
    for (Case c :
         {Case{-100, 0},
          Case{reader.length() + 1000, reader.length()},
          Case{44100, 44100}}) {
        // clang-format on
        reader.seek(c.to);
        EXPECT_EQ(reader.position(), c.position) << c.to;
    }
}

TEST_F(FileReaderVorbisTest, AFileTremorDoesNotTakeIsNotOpen) {
    std::string good = test::read_media("tones_44100.ogg");
    std::string damaged = good;
    for (size_t i = 28; i < 60 && i < damaged.size(); ++i) damaged[i] = char(~damaged[i]);
    std::string three_channels = test::read_media("tone_3ch_44100.ogg");
    ASSERT_FALSE(three_channels.empty());
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", std::string(4000, 't')},
        {"damaged identification header", damaged},
        {"the first page only", good.substr(0, 58)},
        // The speaker takes one or two channels.
        {"three channels", three_channels},
    };
    for (const auto& [name, bytes] : cases) {
        write(bytes);
        FileReaderVorbis reader(path);
        EXPECT_FALSE(reader.is_open()) << name;
        EXPECT_TRUE(reader.is_eof()) << name;
        EXPECT_EQ(reader.length(), 0) << name;
        EXPECT_DOUBLE_EQ(reader.position_to_seconds(100), 0.0) << name;
        AudioChunk out;
        reader.get_data(out, 100);
        EXPECT_TRUE(out.empty()) << name;
        reader.seek(10);
    }
}

// Headers and no audio: a stream of no duration, whose bit rate Tremor would
// divide by zero to find.
TEST_F(FileReaderVorbisTest, AStreamWithoutAudioEndsAtOnce) {
    std::string file = test::read_media("tones_44100.ogg");
    size_t audio = file.find("OggS", file.find("OggS", 1) + 1);
    ASSERT_NE(audio, std::string::npos);
    write(file.substr(0, audio));
    FileReaderVorbis reader(path);
    EXPECT_EQ(reader.length(), 0);
    EXPECT_TRUE(reader.is_eof());
    AudioChunk out;
    reader.get_data(out, 100);
    EXPECT_TRUE(out.empty());
}

// A page lost in the middle of the stream: Tremor reports a hole, and the
// stream plays on after it instead of ending there.
TEST_F(FileReaderVorbisTest, PlaysOnPastAHole) {
    std::string file = test::read_media("tone_long_44100.ogg");
    std::vector<size_t> pages;
    for (size_t at = file.find("OggS"); at != std::string::npos; at = file.find("OggS", at + 1))
        pages.push_back(at);
    ASSERT_GE(pages.size(), 6u);
    write(file.substr(0, pages[3]) + file.substr(pages[4]));

    FileReaderVorbis reader(path);
    ASSERT_TRUE(reader.is_open());
    test::Pulled pulled = test::pull_all(reader, 4096);
    EXPECT_TRUE(pulled.ended);
    // Twelve seconds less the lost page's two or so.
    EXPECT_GT(pulled.samples.size(), size_t(44100 * 8));
    EXPECT_LT(pulled.samples.size(), size_t(44100 * 12));
}

}  // namespace

// A damaged file whose pages disagree with one another: a seek into it, then
// reads, end the stream cleanly instead of corrupting memory.
TEST_F(FileReaderVorbisTest, ADamagedFileSoughtIntoEndsCleanly) {
    write(test::read_media("damaged_seek.ogg"));
    FileReaderVorbis reader(path);
    ASSERT_TRUE(reader.is_open());
    reader.seek(reader.length() / 2);
    size_t chunks = 0;
    for (AudioChunk out;; ++chunks) {
        reader.get_data(out, 4096);
        if (out.empty())
            break;
        ASSERT_LT(chunks, 1000u);
    }
    EXPECT_TRUE(reader.is_eof());
}
