#include <mad.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/media.h"
#include "tests/support/pcm_checks.h"
#include "tests/support/temp_device.h"

namespace {

std::vector<s16> convert(const std::vector<s32>& samples) {
    std::vector<u8> bytes(samples.size() * 2);
    s64 error = 0;
    mp3_convert_samples(samples.data(), s32(samples.size()), bytes.data(), 2, error);
    return test::samples16(bytes);
}

TEST(Mp3SampleConversion, ClipsFullScaleAndRoundsDown) {
    struct Case {
        const char* name;
        s32 sample;
        s16 out;
    };
    const Case cases[] = {
        {"1.0", MAD_F_ONE, 32767},
        {"-1.0", -MAD_F_ONE, -32768},
        {"just below 1.0", MAD_F_ONE - 1, 32767},
        {"0.5", MAD_F_ONE / 2, 16384},
        {"0", 0, 0},
        {"far beyond", 0x7FFFFFFF, 32767},
        {"far below", -0x7FFFFFFF - 1, -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(convert({c.sample}), std::vector<s16>{c.out}) << c.name;
}

// A long overshoot clips and carries nothing into the samples after it.
TEST(Mp3SampleConversion, SustainedOvershootNeitherWrapsNorLingers) {
    std::vector<s32> samples(100000, s32(1.2 * MAD_F_ONE));
    samples.insert(samples.end(), 10, 0);
    std::vector<s16> out = convert(samples);
    for (size_t i = 0; i < 100000; ++i) ASSERT_EQ(out[i], 32767) << "sample " << i;
    for (size_t i = 100000; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << "sample " << i;
}

// The rounding error is carried: a level between two 16-bit steps comes out
// as a mix of both that averages to it.
TEST(Mp3SampleConversion, CarriesTheRoundingErrorToTheNextSample) {
    s32 step = 1 << (MAD_F_FRACBITS + 1 - 16);
    std::vector<s16> out = convert(std::vector<s32>(4, 100 * step + step / 2));
    EXPECT_EQ(out, (std::vector<s16>{100, 101, 100, 101}));
}

TEST(Mp3DecoderFrontEnd, ANullStateDecodesNothing) {
    u8 in[16] = {0xFF, 0xFB, 0x90, 0x00};
    u8 out[16];
    s32 consumed = 5, produced = 5;
    EXPECT_EQ(mp3_decoder_decode(nullptr, in, 16, out, 16, consumed, produced, 16, false),
              MP3_OTHER_ERROR);
    EXPECT_EQ(consumed, 0);
    EXPECT_EQ(produced, 0);
}

// MP3 bytes that our own encoder made of a sine.
std::string encode_sine(s32 rate, s32 channels, s32 bit_rate, const std::vector<s16>& mono) {
    EncoderMP3 encoder(bit_rate);
    test::SinkNode<Mp3Chunk> sink;
    connect<Mp3Chunk>(&encoder, &sink);
    std::vector<s16> samples;
    for (s16 s : mono) {
        samples.push_back(s);
        if (channels == 2)
            samples.push_back(s16(s / 2));
    }
    encoder.on_data(test::pcm16(samples, rate, channels));
    encoder.finish();
    connect<Mp3Chunk>(&encoder, nullptr);
    std::vector<u8> bytes = test::joined_bytes(sink.chunks);
    return std::string(bytes.begin(), bytes.end());
}

class DecoderMP3Test : public testing::Test {
  protected:
    // The chunks the reader hands out for bytes.
    std::vector<Mp3Chunk> frames_of(const std::string& bytes) {
        test::write_host_file(device.host("My Documents/x.mp3"), bytes);
        FileReaderMP3 reader(L"\\My Documents\\x.mp3");
        EXPECT_TRUE(reader.is_open());
        std::vector<Mp3Chunk> out;
        for (;;) {
            Mp3Chunk chunk;
            reader.get_data(chunk, 1);
            if (chunk.empty())
                return out;
            out.push_back(chunk);
        }
    }
    test::TempDevice device;
};

TEST_F(DecoderMP3Test, DecodesOurOwnSineWellAndEveryFrameToTheLast) {
    struct Case {
        const char* name;
        s32 rate, channels, bit_rate;
        u32 frame_bytes;
        double min_snr_db;
    };
    const Case cases[] = {
        {"MPEG-1 stereo", 44100, 2, 128000, 1152 * 2 * 2, 25.0},
        {"MPEG-2 mono", 22050, 1, 32000, 576 * 2, 20.0},
    };
    for (const Case& c : cases) {
        std::vector<s16> sine = test::sine(size_t(c.rate / 2), 10000, 440, c.rate);
        std::vector<Mp3Chunk> frames = frames_of(encode_sine(c.rate, c.channels, c.bit_rate, sine));
        ASSERT_GT(frames.size(), 5u) << c.name;

        test::SourceNode<Mp3Chunk> reader;
        for (const Mp3Chunk& f : frames) reader.add(f);
        DecoderMP3 decoder;
        connect<Mp3Chunk>(&reader, &decoder);
        size_t decoded = 0;
        std::vector<s16> left;
        for (;;) {
            AudioChunk out;
            decoder.get_data(out, 100000);
            if (out.empty())
                break;
            ++decoded;
            EXPECT_EQ(out.data.size(), c.frame_bytes) << c.name;
            EXPECT_EQ(out.format(), (AudioFormat{c.channels, 16, c.rate})) << c.name;
            std::vector<s16> s = test::channel(test::samples16(out), c.channels, 0);
            left.insert(left.end(), s.begin(), s.end());
        }
        EXPECT_EQ(decoded, frames.size()) << c.name << ": the last frame decodes too";
        EXPECT_EQ(reader.asked, std::vector<s32>(frames.size() + 1, 1)) << c.name;
        EXPECT_GT(test::snr_db(sine, left, 2400), c.min_snr_db) << c.name;
    }
}

TEST_F(DecoderMP3Test, DecodesTheLastFrameOfALameFile) {
    std::string mp3 = test::read_media("tones_44100.mp3");
    std::vector<Mp3Chunk> frames = frames_of(mp3);
    DecoderMP3 decoder;
    size_t decoded = 0;
    for (const Mp3Chunk& f : frames) {
        AudioChunk out;
        decoder.decode_block(out, f);
        decoded += out.empty() ? 0 : 1;
    }
    EXPECT_EQ(decoded, frames.size());
}

TEST_F(DecoderMP3Test, ChunksThatDoNotDecodeGiveNothingAndTheNextFrameFollows) {
    std::vector<s16> sine = test::sine(44100 / 4, 10000, 440, 44100);
    std::vector<Mp3Chunk> frames = frames_of(encode_sine(44100, 2, 128000, sine));
    ASSERT_GT(frames.size(), 4u);

    auto bytes = [](const std::string& s) {
        Mp3Chunk c;
        c.data = SharedBuffer(u32(s.size()), s.data());
        c.length = s32(s.size());
        return c;
    };
    const Mp3Chunk bad[] = {
        bytes("not a frame at all"),
        bytes(std::string("\xFF\xFB\x90\x00", 4)),  // a header, nothing behind it
        bytes(std::string("\xFF\xFB\x90\x00", 4) + std::string(40, '\xAA')),  // cut short
        Mp3Chunk(),
    };
    DecoderMP3 decoder;
    for (const Mp3Chunk& c : bad) {
        AudioChunk out = test::pcm16({1}, 8000);
        decoder.decode_block(out, c);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(out.format(), AudioFormat{});
    }
    AudioChunk out;
    decoder.decode_block(out, frames[0]);
    EXPECT_EQ(out.data.size(), 4608u);
}

// After a reset nothing of the frames before reaches the next one: it decodes as
// it would in a fresh decoder, and so does every pending sample go.
TEST_F(DecoderMP3Test, ResetStartsOverAsANewDecoder) {
    std::vector<s16> sine = test::sine(44100, 10000, 440, 44100);
    std::vector<Mp3Chunk> frames = frames_of(encode_sine(44100, 2, 128000, sine));
    ASSERT_GT(frames.size(), 20u);
    auto decode = [&](DecoderMP3& d, size_t from, size_t to) {
        AudioChunk out;
        for (size_t i = from; i <= to; ++i) d.decode_block(out, frames[i]);
        return test::samples16(out);
    };
    DecoderMP3 fresh;
    std::vector<s16> alone = decode(fresh, 15, 15);
    DecoderMP3 carried;
    std::vector<s16> after_others = decode(carried, 0, 15);
    EXPECT_NE(after_others, alone) << "the overlap of the frames before shows";

    DecoderMP3 reset;
    decode(reset, 0, 14);
    reset.reset();
    EXPECT_EQ(decode(reset, 15, 15), alone);

    test::SourceNode<Mp3Chunk> reader;
    reader.add(frames[0]);
    reader.add(frames[0]);  // a frame that decodes without the ones before
    connect<Mp3Chunk>(&reader, &reset);
    AudioChunk out;
    reset.get_data(out, 10);
    reset.reset();
    reset.get_data(out, 100000);
    EXPECT_EQ(out.data.size(), 4608u) << "the next frame whole, none of the one before";
}

}  // namespace
