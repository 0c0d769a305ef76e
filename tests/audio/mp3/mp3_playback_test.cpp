// MP3 files through the reader and the decoder as the player hears them: files
// made by lame, and our own recordings, each also behind an ID3v2 tag with a
// large picture and in front of an ID3v1 tag.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/id3/id3_tag.h"
#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/media.h"
#include "tests/support/memory_stream.h"
#include "tests/support/pcm_checks.h"
#include "tests/support/required_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_device.h"

namespace {

// A picture as large as the ones our call recordings carry, whose bytes hold
// pairs of MPEG frames (stereo, 128 kbit/s) that a header search would take for
// a stream.
std::string picture_with_frames() {
    std::string picture = "\x89PNG\r\n\x1A\n";
    u32 seed = 1;
    while (picture.size() < 200000) {
        seed = seed * 1103515245u + 12345u;
        picture += char(seed >> 16);
    }
    std::string fake(417, '\0');
    fake.replace(0, 4, "\xFF\xFB\x90\x00", 4);
    for (size_t at = 1000; at + 2 * fake.size() < picture.size(); at += 20000)
        picture.replace(at, 2 * fake.size(), fake + fake);
    return picture;
}

// The MP3 bytes with our tag (title and picture) in front and an ID3v1 tag behind.
std::string tagged(const std::string& mp3) {
    ID3v2Tag tag;
    tag.set_text("TIT2", L"A call");
    std::string picture = picture_with_frames();
    tag.set_picture(SharedBuffer(u32(picture.size()), picture.data()));
    test::MemoryStream out;
    EXPECT_TRUE(tag.write(out, 0));
    std::string id3v1 = "TAG" + std::string(125, 'x');
    id3v1.replace(40, 4, "\xFF\xFB\x90\x00", 4);
    return out.bytes + mp3 + id3v1;
}

// Two seconds of our own recorder's MP3 (our encoder, no information frame).
std::string our_recording() {
    const s32 rate = 22050;
    EncoderMP3 encoder(32000);
    test::SinkNode<Mp3Chunk> sink;
    connect<Mp3Chunk>(&encoder, &sink);
    std::vector<s16> tone = test::sine(size_t(2 * rate), 8000, 440, rate);
    encoder.on_data(test::pcm16(tone, rate, 1));
    encoder.finish();
    connect<Mp3Chunk>(&encoder, nullptr);
    std::vector<u8> bytes = test::joined_bytes(sink.chunks);
    return std::string(bytes.begin(), bytes.end());
}

struct Source {
    const char* name;
    std::string mp3;
    bool constant_rate;
};

std::vector<Source> sources() {
    // clang-format off
    return {
        {"lame 64 kbit/s mono with an Info frame", test::read_media("tones_44100.mp3"), true},
        {"lame 128 kbit/s stereo with an Info frame", test::read_media("tone_stereo_44100.mp3"), true},
        {"lame VBR MPEG-2 with a Xing frame", test::read_media("tones_22050_vbr.mp3"), false},
        {"our own recording", our_recording(), true},
    };
    // clang-format on
}

class Mp3PlaybackTest : public testing::Test {
  protected:
    std::wstring put(const std::string& name, const std::string& bytes) {
        test::write_host_file(device.host("My Documents/" + name), bytes);
        return L"\\My Documents\\" + std::wstring(name.begin(), name.end());
    }
    test::TempDevice device;
};

// Every sample until the end, channels interleaved.
std::vector<s16> decode_all(DecoderMP3& decoder) {
    std::vector<s16> out;
    for (;;) {
        AudioChunk chunk;
        decoder.get_data(chunk, 4096);
        if (chunk.empty())
            return out;
        std::vector<s16> s = test::samples16(chunk);
        out.insert(out.end(), s.begin(), s.end());
    }
}

TEST_F(Mp3PlaybackTest, ATaggedFileMeasuresAndSeeksAsItsAudioAlone) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.mp3.size(), 1000u);
        FileReaderMP3 plain(put("plain.mp3", s.mp3));
        FileReaderMP3 tag(put("tagged.mp3", tagged(s.mp3)));
        ASSERT_TRUE(plain.is_open());
        ASSERT_TRUE(tag.is_open());
        EXPECT_EQ(tag.rate(), plain.rate());
        EXPECT_EQ(tag.channels(), plain.channels());

        // The length that the decoded samples give.
        DecoderMP3 decoder;
        connect<Mp3Chunk>(&plain, &decoder);
        const double decoded =
            double(decode_all(decoder).size()) / plain.channels() / double(plain.rate());
        connect<Mp3Chunk>(&plain, nullptr);
        EXPECT_NEAR(plain.length_seconds(), decoded, 0.05);
        EXPECT_NEAR(tag.length_seconds(), plain.length_seconds(), 0.05);
        EXPECT_NEAR(tag.bitrate(), plain.bitrate(), 1000);
        EXPECT_EQ(tag.position(), 0);

        for (FileReaderMP3* reader : {&plain, &tag}) {
            reader->seek(reader->length() / 2);
            EXPECT_NEAR(reader->position_seconds(), decoded / 2, 0.05);
        }
    }
}

TEST_F(Mp3PlaybackTest, PlaybackStartsAtTheAudioAndASeekLandsWithinAFrameOfThePositionShown) {
    for (const Source& s : sources()) {
        SCOPED_TRACE(s.name);
        FileReaderMP3 plain(put("plain.mp3", s.mp3));
        FileReaderMP3 reader(put("tagged.mp3", tagged(s.mp3)));
        ASSERT_TRUE(reader.is_open());
        DecoderMP3 decoder;
        connect<Mp3Chunk>(&plain, &decoder);
        const std::vector<s16> reference = decode_all(decoder);
        connect<Mp3Chunk>(&plain, nullptr);
        decoder.reset();
        connect<Mp3Chunk>(&reader, &decoder);
        EXPECT_EQ(decode_all(decoder), reference) << "nothing of the tags is heard";

        const s32 channels = reader.channels();
        const double frame_seconds = (reader.rate() > 24000 ? 1152.0 : 576.0) / reader.rate();
        for (double fraction : {0.25, 0.5, 0.8}) {
            SCOPED_TRACE(fraction);
            decoder.reset();
            reader.seek(s32(reader.length() * fraction));
            const double shown = reader.position_seconds();
            const std::vector<s16> after = test::pull_samples(decoder, 1024, 2048);
            ASSERT_EQ(after.size(), 2048u);
            // Where the samples after the seek lie in the whole decode: they are
            // exactly the samples there, the first frame included.
            size_t at = 0;
            for (; at + after.size() <= reference.size(); at += size_t(channels)) {
                if (std::equal(after.begin(), after.end(), reference.begin() + long(at)))
                    break;
            }
            ASSERT_LE(at + after.size(), reference.size()) << "the frames after a seek decode";
            // The byte position gives the time only where the bit rate is constant.
            if (s.constant_rate) {
                const double landed = double(at / size_t(channels)) / reader.rate();
                EXPECT_NEAR(landed, shown, frame_seconds);
            }
        }
        connect<Mp3Chunk>(&reader, nullptr);
    }
}

// mpg123 without gapless trimming decodes every audio frame and no information frame.
TEST_F(Mp3PlaybackTest, DecodesAsManySamplesAsMpg123) {
    if (!test::require_tool("mpg123"))
        return;
    for (const Source& s : sources()) {
        for (bool with_tags : {false, true}) {
            SCOPED_TRACE(testing::Message() << s.name << (with_tags ? ", tagged" : ""));
            std::wstring path = put("x.mp3", with_tags ? tagged(s.mp3) : s.mp3);
            std::string pcm;
            ASSERT_EQ(test::run_program_output(
                          {"mpg123", "--no-gapless", "-q", "-s", device.host("My Documents/x.mp3")},
                          &pcm),
                      0);
            FileReaderMP3 reader(path);
            ASSERT_TRUE(reader.is_open());
            DecoderMP3 decoder;
            connect<Mp3Chunk>(&reader, &decoder);
            EXPECT_EQ(decode_all(decoder).size() * 2, pcm.size());
            connect<Mp3Chunk>(&reader, nullptr);
        }
    }
}

}  // namespace
