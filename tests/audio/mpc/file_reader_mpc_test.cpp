#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/mpc/file_reader_mpc.h"
#include "tests/support/media.h"
#include "tests/support/pcm_checks.h"
#include "tests/support/temp_device.h"

namespace {

const std::wstring path = L"\\My Documents\\x.mpc";

class FileReaderMPCTest : public testing::Test {
  protected:
    void write(const std::string& bytes) {
        test::write_host_file(device.host("My Documents/x.mpc"), bytes);
    }
    test::TempDevice device;
};

TEST(MpcSampleConversion, ScalesAndClampsToSixteenBits) {
    struct Case {
        float sample;
        s16 out;
    };
    // clang-format off
    const Case cases[] = {{0.0f, 0},
                          {0.5f, 16384},
                          {-0.5f, -16384},
                          {1.0f, 32767},
                          {-1.0f, -32768},
                          {3.0f, 32767},
                          {-3.0f, -32768},
                          {1e30f, 32767},
                          {-1e30f, -32768},
                          {1.0f / 32768, 1},
                          {-1.0f / 32768, -1},
                          {__builtin_nanf(""), -32768}};
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(mpc_sample_to_s16(c.sample), c.out) << c.sample;
}

TEST_F(FileReaderMPCTest, ReadsTheFileToItsEndAsMpcdecDecodesIt) {
    struct Case {
        const char* file;
        s32 channels;
        const char* reference;  // mpcdec's own decode, when there is one
    };
    const Case cases[] = {
        {"tones_44100.mpc", 1, "tones_44100.mpc.ref.wav"},
        {"tone_stereo_44100.mpc", 2, nullptr},
    };
    for (const Case& c : cases) {
        write(test::read_media(c.file));
        FileReaderMPC reader(path);
        ASSERT_TRUE(reader.is_open()) << c.file;
        EXPECT_EQ(reader.channels(), c.channels) << c.file;
        EXPECT_EQ(reader.rate(), 44100) << c.file;
        EXPECT_EQ(reader.bits(), 16) << c.file;
        EXPECT_GT(reader.bitrate(), 0) << c.file;
        EXPECT_EQ(reader.position(), 0) << c.file;
        EXPECT_FALSE(reader.is_eof()) << c.file;
        test::Pulled pulled = test::pull_all(reader, 1000);
        ASSERT_TRUE(pulled.ended) << c.file;
        EXPECT_TRUE(pulled.one_format) << c.file;
        EXPECT_LE(pulled.largest_frames, 1000) << c.file;
        EXPECT_EQ(pulled.format, (AudioFormat{c.channels, 16, 44100})) << c.file;
        size_t frames = pulled.samples.size() / size_t(c.channels);
        EXPECT_EQ(s64(frames), s64(reader.length())) << c.file;
        EXPECT_EQ(reader.position(), reader.length()) << c.file;
        EXPECT_TRUE(reader.is_eof()) << c.file;
        EXPECT_NEAR(reader.length_seconds(), c.channels == 1 ? 2.0 : 1.0, 0.05) << c.file;
        if (c.reference) {
            std::vector<s16> ref = test::wav_samples(test::read_media(c.reference));
            ASSERT_EQ(ref.size(), pulled.samples.size()) << c.file;
            EXPECT_GT(test::snr_db(ref, pulled.samples, 0), 80.0) << c.file;
        }
    }
}

TEST_F(FileReaderMPCTest, HandsOutWhatWasAskedForAndKeepsTheRest) {
    write(test::read_media("tone_stereo_44100.mpc"));
    FileReaderMPC reader(path);
    ASSERT_TRUE(reader.is_open());
    AudioChunk out;
    reader.get_data(out, 100);
    EXPECT_EQ(out.data.size(), 400u);
    s32 decoded = reader.position();
    reader.get_data(out, 100);
    EXPECT_EQ(out.data.size(), 400u);
    EXPECT_EQ(reader.position(), decoded) << "from what was kept, no new decode";
    reader.get_data(out, 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(FileReaderMPCTest, SeeksAreClampedAndDropWhatWasDecoded) {
    write(test::read_media("tones_44100.mpc"));
    FileReaderMPC reader(path);
    ASSERT_TRUE(reader.is_open());
    s32 length = reader.length();
    struct Case {
        s32 to, position;
    };
    // clang-format off
    for (Case c : {Case{-100, 0},
                   Case{length + 1000, length},
                   Case{44100, 44100}}) {
        // clang-format on
        AudioChunk out;
        reader.get_data(out, 10);  // leaves most of a frame pending
        reader.seek(c.to);
        EXPECT_EQ(reader.position(), c.position) << c.to;
    }
    reader.seek(length + 5);
    AudioChunk out;
    reader.get_data(out, 10);
    EXPECT_TRUE(out.empty()) << "nothing pending from before the jump plays";
    EXPECT_TRUE(reader.is_eof());
}

TEST_F(FileReaderMPCTest, AFileTheLibraryDoesNotTakeIsNotOpen) {
    std::string good = test::read_media("tones_44100.mpc");
    std::string damaged = good;
    for (size_t i = 4; i < 40 && i < damaged.size(); ++i) damaged[i] = char(~damaged[i]);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", std::string(4000, 't')},
        {"damaged stream header", damaged},
        {"only the magic", good.substr(0, 4)},
    };
    for (const auto& [name, bytes] : cases) {
        write(bytes);
        FileReaderMPC reader(path);
        EXPECT_FALSE(reader.is_open()) << name;
        EXPECT_TRUE(reader.is_eof()) << name;
        EXPECT_EQ(reader.channels(), 0) << name;
        EXPECT_DOUBLE_EQ(reader.position_to_seconds(100), 0.0) << name;
        AudioChunk out;
        reader.get_data(out, 100);
        EXPECT_TRUE(out.empty()) << name;
        reader.seek(10);
    }
    FileReaderMPC missing(L"\\My Documents\\none.mpc");
    EXPECT_FALSE(missing.is_open());
}

}  // namespace
