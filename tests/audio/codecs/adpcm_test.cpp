#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/codecs/adpcm_codec.h"
#include "audio/codecs/decoder_adpcm.h"
#include "audio/codecs/encoder_adpcm.h"
#include "audio/wav/wav_header.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/media.h"
#include "tests/support/memory_stream.h"
#include "tests/support/required_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_device.h"

namespace {

using test::samples16;
using test::SinkNode;
using test::SourceNode;

AudioChunk pcm16(const std::vector<s16>& samples, AudioFormat format) {
    std::vector<u8> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = u8(u16(samples[i]));
        bytes[2 * i + 1] = u8(u16(samples[i]) >> 8);
    }
    return AudioChunk(SharedBuffer(u32(bytes.size()), bytes.data()), format);
}

// The blocks an encoder makes of the samples, pushed in one chunk.
std::vector<AdpcmChunk> encode(const std::vector<s16>& samples, AudioFormat format) {
    EncoderADPCM encoder;
    SinkNode<AdpcmChunk> sink;
    connect<AdpcmChunk>(&encoder, &sink);
    encoder.on_data(pcm16(samples, format));
    connect<AdpcmChunk>(&encoder, nullptr);
    return sink.chunks;
}

std::vector<s16> decode(const AdpcmChunk& chunk) {
    DecoderADPCM decoder;
    AudioChunk out;
    decoder.decode_block(out, chunk);
    return samples16(out);
}

// A file's WAV header and its data, sizes taken as the file holds them.
struct WavData {
    WavHeaderADPCM header;
    std::string data;
};
WavData read_adpcm(const std::string& bytes) {
    WavData w;
    test::MemoryStream in(bytes);
    EXPECT_TRUE(w.header.read(in));
    w.data = bytes.substr(w.header.data_offset, w.header.data_size);
    return w;
}
std::vector<s16> pcm_samples(const std::string& wav) {
    WavHeaderPCM header;
    test::MemoryStream in(wav);
    EXPECT_TRUE(header.read(in));
    std::string data = wav.substr(header.data_offset, header.data_size);
    return samples16(reinterpret_cast<const u8*>(data.data()), u32(data.size()));
}

TEST(Adpcm, BlockGeometryFollowsTheRate) {
    struct Case {
        s32 rate, channels, block_align, samples_per_block;
    };
    // clang-format off
    const Case cases[] = {
        {8000, 1, 256, 500},
        {11025, 2, 512, 500},
        {22050, 1, 512, 1012},
        {32000, 2, 1024, 1012},
        {44100, 2, 2048, 2036},
        {48000, 1, 1024, 2036},
        {96000, 2, 4096, 4084},
        {192000, 1, 2048, 4084},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(adpcm_block_size(c.rate, c.channels), c.block_align)
            << c.rate << " " << c.channels;
        EXPECT_EQ(adpcm_samples_per_block(c.block_align, c.channels), c.samples_per_block)
            << c.rate;
    }
    // What the encoder makes of one block of input.
    std::vector<AdpcmChunk> blocks = encode(std::vector<s16>(2 * 2036 * 2, 0), {2, 16, 44100});
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].data.size(), 2048u);
    EXPECT_EQ(blocks[0].block_align, 2048);
    EXPECT_EQ(blocks[0].bits, 4);
    EXPECT_EQ(blocks[0].channels, 2);
    EXPECT_EQ(blocks[0].rate, 44100);
}

TEST(Adpcm, SilenceCodesWithTheFirstPredictorAndDecodesToSilence) {
    for (s32 channels : {1, 2}) {
        std::vector<AdpcmChunk> blocks =
            encode(std::vector<s16>(500 * size_t(channels), 0), {channels, 16, 8000});
        ASSERT_EQ(blocks.size(), 1u) << channels;
        const u8* b = blocks[0].data.bytes();
        const size_t size = blocks[0].data.size();
        // Every predictor codes silence without error: the lowest index is kept.
        for (s32 c = 0; c < channels; ++c) {
            EXPECT_EQ(b[c], 0) << channels;
            EXPECT_EQ(b[channels + 2 * c], 16) << channels;
            EXPECT_EQ(b[channels + 2 * c + 1], 0) << channels;
        }
        EXPECT_TRUE(std::all_of(b + 3 * channels, b + size, [](u8 x) { return x == 0; }))
            << channels;
        std::vector<s16> back = decode(blocks[0]);
        EXPECT_EQ(back, std::vector<s16>(500 * size_t(channels), 0)) << channels;
    }
}

TEST(Adpcm, FullScaleInputNeverWraps) {
    for (s16 level : {s16(32767), s16(-32768)}) {
        // A step to full scale after the two stored samples, held for the block.
        std::vector<s16> samples(500, level);
        samples[0] = samples[1] = 0;
        std::vector<AdpcmChunk> blocks = encode(samples, {1, 16, 8000});
        ASSERT_EQ(blocks.size(), 1u);
        std::vector<s16> back = decode(blocks[0]);
        ASSERT_EQ(back.size(), 500u);
        for (size_t i = 2; i < back.size(); ++i) {
            ASSERT_EQ(back[i] > 0, level > 0) << level << " at " << i;
        }
        EXPECT_LT(std::abs(back.back() - level), 64) << level;
    }
}

TEST(Adpcm, TheFirstTwoSamplesOfEveryChannelComeBackExactly) {
    std::vector<s16> samples(2036 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = s16(12000 * std::sin(double(i) * 0.01) + (i % 2) * 77);
    std::vector<AdpcmChunk> blocks = encode(samples, {2, 16, 44100});
    ASSERT_EQ(blocks.size(), 1u);
    std::vector<s16> back = decode(blocks[0]);
    ASSERT_EQ(back.size(), samples.size());
    EXPECT_EQ(std::vector<s16>(back.begin(), back.begin() + 4),
              std::vector<s16>(samples.begin(), samples.begin() + 4));
    // The rest is coded closely: a smooth tone strays little.
    for (size_t i = 0; i < back.size(); ++i) ASSERT_LT(std::abs(back[i] - samples[i]), 600) << i;
}

TEST(Adpcm, TheEncoderDropsFormatsItCannotCode) {
    struct Case {
        const char* what;
        AudioFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"8-bit", {1, 8, 8000}},
        {"3 channels", {3, 16, 8000}},
        {"no format", {0, 0, 0}}};
    // clang-format on
    for (const Case& c : cases) {
        EncoderADPCM encoder;
        SinkNode<AdpcmChunk> sink;
        connect<AdpcmChunk>(&encoder, &sink);
        for (int i = 0; i < 4; ++i) encoder.on_data(AudioChunk(SharedBuffer(8192), c.format));
        EXPECT_TRUE(sink.chunks.empty()) << c.what;
        connect<AdpcmChunk>(&encoder, nullptr);
    }
}

TEST(Adpcm, ABadPredictorSilencesItsBlockOnly) {
    std::vector<s16> samples(1000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = s16(8000 * std::sin(double(i) * 0.05));
    std::vector<AdpcmChunk> blocks = encode(samples, {1, 16, 8000});
    ASSERT_EQ(blocks.size(), 2u);
    std::vector<u8> both(512);
    std::copy(blocks[0].data.bytes(), blocks[0].data.bytes() + 256, both.begin());
    std::copy(blocks[1].data.bytes(), blocks[1].data.bytes() + 256, both.begin() + 256);
    both[0] = 9;
    AdpcmChunk chunk = blocks[0];
    chunk.data = SharedBuffer(512, both.data());
    std::vector<s16> back = decode(chunk);
    ASSERT_EQ(back.size(), 1000u);
    EXPECT_TRUE(std::all_of(back.begin(), back.begin() + 500, [](s16 s) { return s == 0; }));
    EXPECT_EQ(std::vector<s16>(back.begin() + 500, back.end()), decode(blocks[1]));
}

// A corrupt block can ask the step size to treble on every sample; it must stay
// bounded (the sanitizer build catches an overflow) and the samples clamped.
TEST(Adpcm, CorruptBlocksDecodeWithinRange) {
    struct Case {
        const char* what;
        u8 predictor, delta_low, delta_high, nibbles;
    };
    const Case cases[] = {
        {"largest step, largest codes", 0, 0xFF, 0x7F, 0x77},
        {"negative step", 1, 0x00, 0x80, 0x88},
        {"growing codes", 5, 0x10, 0x00, 0x78},
    };
    for (const Case& c : cases) {
        std::vector<u8> block(256, c.nibbles);
        block[0] = c.predictor;
        block[1] = c.delta_low;
        block[2] = c.delta_high;
        std::vector<s16> out(500);
        EXPECT_TRUE(adpcm_decode_block(block.data(), out.data(), 1, 500)) << c.what;
    }
    s32 delta = 0x7FFF, sample1 = 32767, sample2 = 32767;
    for (int i = 0; i < 10000; ++i)
        adpcm_decode_sample(7, delta, sample1, sample2, adpcm_coefficients[0]);
    EXPECT_GT(delta, 0);
    EXPECT_EQ(sample1, 32767);
}

TEST(Adpcm, ChunksOfNoGeometryDecodeToNothing) {
    struct Case {
        const char* what;
        s32 channels, bits, block_align;
    };
    const Case cases[] = {{"no bits", 1, 0, 256},
                          {"block of only the header", 1, 4, 7},
                          {"no channels", 0, 4, 256},
                          {"3 channels", 3, 4, 768},
                          {"no block size", 1, 4, 0}};
    for (const Case& c : cases) {
        AdpcmChunk chunk;
        chunk.data = SharedBuffer(1024);
        chunk.data.fill(0);
        chunk.channels = c.channels;
        chunk.bits = c.bits;
        chunk.rate = 8000;
        chunk.block_align = c.block_align;
        AudioChunk out;
        DecoderADPCM decoder;
        decoder.decode_block(out, chunk);
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(Adpcm, DecodesSoxFilesAsSoxDoes) {
    for (const char* name :
         {"adpcm_mono_8000", "adpcm_mono_22050", "adpcm_stereo_44100", "tones_adpcm_8000"}) {
        SCOPED_TRACE(name);
        WavData file = read_adpcm(test::read_media(std::string(name) + ".wav"));
        AdpcmChunk chunk;
        chunk.data = SharedBuffer(u32(file.data.size()), file.data.data());
        chunk.channels = file.header.format.channels;
        chunk.bits = 4;
        chunk.rate = file.header.format.rate;
        chunk.block_align = file.header.block_align;
        std::vector<s16> ours = decode(chunk);
        std::vector<s16> sox = pcm_samples(test::read_media(std::string(name) + ".ref.wav"));
        // sox decodes every whole block, the padding of the last one too.
        EXPECT_EQ(ours, sox);
    }
}

// Pulled through the decoder node in small pieces, a file gives what one
// decode of all its blocks gives.
TEST(Adpcm, TheDecoderHandsOutBlocksInTheAmountsAskedFor) {
    WavData file = read_adpcm(test::read_media("adpcm_mono_8000.wav"));
    SourceNode<AdpcmChunk> source;
    AdpcmChunk all;
    all.data = SharedBuffer(u32(file.data.size()), file.data.data());
    all.channels = 1;
    all.bits = 4;
    all.rate = 8000;
    all.block_align = 256;
    for (u32 at = 0; at + 256 <= all.data.size(); at += 256) {
        AdpcmChunk one = all;
        one.data = SharedBuffer(all.data, at, 256);
        source.add(one);
    }
    DecoderADPCM decoder;
    connect<AdpcmChunk>(&source, &decoder);
    std::vector<s16> pulled;
    for (int i = 0; i < 1000; ++i) {
        AudioChunk out;
        decoder.get_data(out, 333);
        if (out.empty())
            break;
        ASSERT_LE(out.frames(), 333);
        std::vector<s16> s = samples16(out);
        pulled.insert(pulled.end(), s.begin(), s.end());
    }
    EXPECT_EQ(pulled, decode(all));
    EXPECT_TRUE(
        std::all_of(source.asked.begin(), source.asked.end(), [](s32 n) { return n == 1; }));
    connect<AdpcmChunk>(&source, nullptr);
}

// sox reads the blocks this encoder writes and decodes them as this decoder does.
TEST(Adpcm, SoxDecodesWhatWeEncode) {
    if (!test::require_tool("sox"))
        return;
    const std::vector<s16> input = pcm_samples(test::read_media("tones_pcm_8000.wav"));
    std::vector<AdpcmChunk> blocks = encode(input, {1, 16, 8000});
    ASSERT_EQ(blocks.size(), input.size() / 500);
    WavHeaderADPCM header;
    header.format = {1, 4, 8000};
    header.format_tag = WavHeader::tag_adpcm;
    header.fmt_size = 50;
    header.block_align = 256;
    header.samples_per_block = 500;
    header.avg_bytes_per_sec = 4096;
    header.set_standard_coefficients();
    header.fact_samples = u32(blocks.size() * 500);
    header.data_size = u32(blocks.size() * 256);
    header.data_offset = 90;
    header.riff_size = header.data_offset + header.data_size - 8;
    test::MemoryStream file;
    ASSERT_TRUE(header.write(file));
    AdpcmChunk all = blocks[0];
    std::string data;
    for (const AdpcmChunk& b : blocks)
        data.append(reinterpret_cast<const char*>(b.data.bytes()), b.data.size());
    file.bytes += data;
    all.data = SharedBuffer(u32(data.size()), data.data());

    test::TempDevice device;
    const std::string coded = device.host("ours.wav"), decoded = device.host("sox.wav");
    test::write_host_file(coded, file.bytes);
    ASSERT_EQ(test::run_program({"sox", "-D", coded, "-e", "signed-integer", "-b", "16", decoded}),
              0);
    EXPECT_EQ(pcm_samples(test::read_host_file(decoded)), decode(all));
}

}  // namespace
