#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "audio/codecs/decoder_gsm.h"
#include "audio/codecs/encoder_gsm.h"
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

const AudioFormat kGsmPcm{1, 16, 8000};

// A file's header, checked, and the bytes of its data chunk.
template <class Header>
std::string wav_data(const std::string& bytes, Header& header) {
    test::MemoryStream in(bytes);
    EXPECT_TRUE(header.read(in));
    return bytes.substr(header.data_offset, header.data_size);
}
std::string pcm_data(const std::string& wav) {
    WavHeaderPCM header;
    return wav_data(wav, header);
}
GsmChunk gsm_chunk(const std::string& bytes) {
    GsmChunk chunk;
    chunk.data = SharedBuffer(u32(bytes.size()), bytes.data());
    return chunk;
}
std::string bytes_of(const std::vector<GsmChunk>& chunks) {
    std::vector<u8> all = test::joined_bytes(chunks);
    return std::string(all.begin(), all.end());
}

std::vector<GsmChunk> encode(const std::string& pcm) {
    EncoderGSM encoder;
    SinkNode<GsmChunk> sink;
    connect<GsmChunk>(&encoder, &sink);
    encoder.on_data(AudioChunk(SharedBuffer(u32(pcm.size()), pcm.data()), kGsmPcm));
    connect<GsmChunk>(&encoder, nullptr);
    return sink.chunks;
}

TEST(Gsm, PushesExactlyOneBlockPer320Samples) {
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        EncoderGSM encoder;
        SinkNode<GsmChunk> sink;
        connect<GsmChunk>(&encoder, &sink);
        // 6400 bytes in random pieces, then half a block more.
        u32 sent = 0;
        while (sent < 6400 + 320) {
            u32 piece = std::min<u32>(1 + random() % 900, 6400 + 320 - sent);
            encoder.on_data(AudioChunk(SharedBuffer(piece), kGsmPcm));
            sent += piece;
        }
        ASSERT_EQ(sink.chunks.size(), 10u) << round;
        for (const GsmChunk& block : sink.chunks) EXPECT_EQ(block.data.size(), 65u);
        // The waiting half is coded once the other half comes.
        encoder.on_data(AudioChunk(SharedBuffer(319), kGsmPcm));
        EXPECT_EQ(sink.chunks.size(), 10u);
        encoder.on_data(AudioChunk(SharedBuffer(1), kGsmPcm));
        EXPECT_EQ(sink.chunks.size(), 11u);
        connect<GsmChunk>(&encoder, nullptr);
    }
}

TEST(Gsm, TheEncoderDropsEveryOtherFormat) {
    // clang-format off
    for (AudioFormat format :
         {AudioFormat{1, 16, 11025},
          AudioFormat{2, 16, 8000},
          AudioFormat{1, 8, 8000}}) {
        // clang-format on
        EncoderGSM encoder;
        SinkNode<GsmChunk> sink;
        connect<GsmChunk>(&encoder, &sink);
        for (int i = 0; i < 4; ++i) encoder.on_data(AudioChunk(SharedBuffer(6400), format));
        EXPECT_TRUE(sink.chunks.empty())
            << format.rate << " " << format.channels << " " << format.bits;
        connect<GsmChunk>(&encoder, nullptr);
    }
}

TEST(Gsm, DecodesWholeBlocksTo320SamplesEach) {
    struct Case {
        u32 bytes, samples;
    };
    // clang-format off
    const Case cases[] = {{130, 640},
                          {65, 320},
                          {64, 0},
                          {129, 320},
                          {0, 0}};
    // clang-format on
    for (const Case& c : cases) {
        DecoderGSM decoder;
        AudioChunk out;
        decoder.decode_block(out, gsm_chunk(std::string(c.bytes, '\0')));
        EXPECT_EQ(out.data.size(), c.samples * 2) << c.bytes;
        if (c.samples) {
            EXPECT_EQ(out.format(), kGsmPcm) << c.bytes;
        }
    }
}

TEST(Gsm, AsksItsReaderForWholeBlocks) {
    DecoderGSM decoder;
    // clang-format off
    const std::pair<s32, s32> cases[] = {{1, 1},
                                         {160, 1},
                                         {161, 2},
                                         {320, 2},
                                         {16384, 103},
                                         {0x7FFFFFFF, 13421773}};
    // clang-format on
    for (auto [frames, blocks] : cases) EXPECT_EQ(decoder.input_amount(frames), blocks) << frames;
}

// libgsm is the coder of sox as well: the same samples give the same blocks,
// and sox's blocks decode to sox's samples.
TEST(Gsm, CodesAndDecodesAsSoxDoes) {
    for (const char* name : {"gsm_8000", "tones_gsm_8000"}) {
        SCOPED_TRACE(name);
        WavHeaderGSM header;
        const std::string sox_blocks =
            wav_data(test::read_media(std::string(name) + ".wav"), header);
        const u32 blocks = header.fact_samples / 320;
        ASSERT_GE(sox_blocks.size(), blocks * 65u);
        DecoderGSM decoder;
        AudioChunk ours;
        decoder.decode_block(ours, gsm_chunk(sox_blocks.substr(0, blocks * 65)));
        const std::string sox_pcm = pcm_data(test::read_media(std::string(name) + ".ref.wav"));
        EXPECT_EQ(samples16(ours),
                  samples16(reinterpret_cast<const u8*>(sox_pcm.data()), u32(sox_pcm.size())));

        const std::string source =
            name == std::string("gsm_8000") ? "pcm_s16_mono_8000.wav" : "tones_pcm_8000.wav";
        EXPECT_EQ(bytes_of(encode(pcm_data(test::read_media(source)))),
                  sox_blocks.substr(0, blocks * 65));
    }
}

// The decoder's state runs on from block to block: pulled in pieces, a stream
// decodes as it does in one go.
TEST(Gsm, TheDecoderHandsOutWhatItWasAskedFor) {
    WavHeaderGSM header;
    const std::string blocks = wav_data(test::read_media("tones_gsm_8000.wav"), header);
    SourceNode<GsmChunk> source;
    for (size_t at = 0; at + 65 <= blocks.size(); at += 65)
        source.add(gsm_chunk(blocks.substr(at, 65)));
    DecoderGSM decoder;
    connect<GsmChunk>(&source, &decoder);
    std::vector<s16> pulled;
    for (int i = 0; i < 1000; ++i) {
        AudioChunk out;
        decoder.get_data(out, 100);
        if (out.empty())
            break;
        ASSERT_LE(out.frames(), 100);
        std::vector<s16> s = samples16(out);
        pulled.insert(pulled.end(), s.begin(), s.end());
    }
    connect<GsmChunk>(&source, nullptr);
    DecoderGSM whole;
    AudioChunk all;
    whole.decode_block(all, gsm_chunk(blocks.substr(0, blocks.size() / 65 * 65)));
    EXPECT_EQ(pulled, samples16(all));
}

TEST(Gsm, SoxDecodesWhatWeEncode) {
    if (!test::require_tool("sox"))
        return;
    std::string pcm(6400, '\0');
    for (size_t i = 0; i < pcm.size() / 2; ++i) {
        s16 s = s16(9000 * ((i / 20) % 2 ? 1 : -1));
        pcm[2 * i] = char(u16(s) & 0xFF);
        pcm[2 * i + 1] = char(u16(s) >> 8);
    }
    const std::string coded = bytes_of(encode(pcm));
    ASSERT_EQ(coded.size(), 650u);
    WavHeaderGSM header;
    header.format = {1, 0, 8000};
    header.format_tag = WavHeader::tag_gsm;
    header.fmt_size = 20;
    header.block_align = 65;
    header.avg_bytes_per_sec = 1625;
    header.samples_per_block = 320;
    header.fact_samples = 3200;
    header.data_size = 650;
    header.data_offset = 60;
    header.riff_size = 60 + 650 - 8;
    test::MemoryStream file;
    ASSERT_TRUE(header.write(file));
    test::TempDevice device;
    const std::string ours = device.host("ours.wav"), decoded = device.host("sox.wav");
    test::write_host_file(ours, file.bytes + coded);
    ASSERT_EQ(test::run_program({"sox", "-D", ours, "-e", "signed-integer", "-b", "16", decoded}),
              0);
    DecoderGSM decoder;
    AudioChunk back;
    decoder.decode_block(back, gsm_chunk(coded));
    const std::string sox = pcm_data(test::read_host_file(decoded));
    EXPECT_EQ(samples16(back), samples16(reinterpret_cast<const u8*>(sox.data()), u32(sox.size())));
}

}  // namespace
