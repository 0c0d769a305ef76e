#include "audio/wav/wav_header.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/codecs/adpcm_codec.h"
#include "tests/support/media.h"
#include "tests/support/memory_stream.h"

namespace {

using test::MemoryStream;

std::string le16(u32 v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)};
}
std::string le32(u32 v) {
    return le16(v) + le16(v >> 16);
}

std::string chunk(const char* id, const std::string& body) {
    return std::string(id, 4) + le32(u32(body.size())) + body;
}
std::string sized_chunk(const char* id, u32 size, const std::string& body) {
    return std::string(id, 4) + le32(size) + body;
}
std::string riff(const std::string& body) {
    return "RIFF" + le32(u32(4 + body.size())) + "WAVE" + body;
}

std::string fmt_common(u32 tag, u32 channels, u32 rate, u32 avg, u32 align, u32 bits) {
    return le16(tag) + le16(channels) + le32(rate) + le32(avg) + le16(align) + le16(bits);
}
std::string pcm_fmt(u32 channels, u32 rate, u32 bits, u32 align, u32 tag = 1) {
    return chunk("fmt ", fmt_common(tag, channels, rate, rate * align, align, bits));
}
std::string adpcm_extension(u32 samples_per_block, u32 pairs) {
    std::string ext = le16((pairs + 1) * 4) + le16(samples_per_block) + le16(pairs);
    for (u32 i = 0; i < pairs; ++i) {
        const AdpcmCoefficients& c = adpcm_coefficients[i % adpcm_coefficient_count];
        ext += le16(u32(c.first)) + le16(u32(c.second));
    }
    return ext;
}
std::string adpcm_fmt(u32 channels, u32 rate, u32 align, u32 samples_per_block, u32 bits = 4,
                      u32 pairs = 7) {
    return chunk("fmt ", fmt_common(2, channels, rate, 4096, align, bits) +
                             adpcm_extension(samples_per_block, pairs));
}
std::string gsm_fmt(u32 channels, u32 rate, u32 align, u32 samples_per_block) {
    return chunk(
        "fmt ", fmt_common(49, channels, rate, 1625, align, 0) + le16(2) + le16(samples_per_block));
}
std::string fact(u32 samples) {
    return chunk("fact", le32(samples));
}
const std::string kData = chunk("data", std::string(8, '\x11'));

// The header a writer fills for a new file of each kind.
WavHeaderPCM new_pcm(AudioFormat format) {
    WavHeaderPCM h;
    h.format = format;
    h.format_tag = WavHeader::tag_pcm;
    h.fmt_size = 16;
    h.block_align = u16((format.bits + 7) / 8 * format.channels);
    h.avg_bytes_per_sec = u32(h.block_align) * u32(format.rate);
    h.data_offset = 44;
    return h;
}
WavHeaderADPCM new_adpcm(s32 channels, s32 rate) {
    WavHeaderADPCM h;
    h.format = AudioFormat{channels, 4, rate};
    h.format_tag = WavHeader::tag_adpcm;
    h.fmt_size = 50;
    h.block_align = u16(adpcm_block_size(rate, channels));
    h.samples_per_block = u16(adpcm_samples_per_block(h.block_align, channels));
    h.avg_bytes_per_sec = u32(h.block_align) * u32(rate) / h.samples_per_block;
    h.set_standard_coefficients();
    h.data_offset = 90;
    return h;
}
WavHeaderGSM new_gsm() {
    WavHeaderGSM h;
    h.format = AudioFormat{1, 0, 8000};
    h.format_tag = WavHeader::tag_gsm;
    h.fmt_size = 20;
    h.block_align = 65;
    h.avg_bytes_per_sec = 1625;
    h.samples_per_block = 320;
    h.data_offset = 60;
    return h;
}

// The headers this system writes are byte for byte those sox writes for the
// same files, so both read each other's files and the layouts are the known ones.
TEST(WavHeader, WritesTheLayoutsSoxWritesToo) {
    struct Case {
        const char* file;
        std::function<std::unique_ptr<WavHeader>(const std::string&)> make;
        size_t length;
    };
    auto sizes = [](WavHeader& h, const std::string& sox) {
        h.riff_size = u32(sox.size() - 8);
        h.data_size = u32(sox.size()) - h.data_offset;
    };
    const auto pcm_s16_mono = [&](const std::string& sox) {
        auto h = std::make_unique<WavHeaderPCM>(new_pcm({1, 16, 8000}));
        sizes(*h, sox);
        return h;
    };
    const auto pcm_u8_stereo = [&](const std::string& sox) {
        auto h = std::make_unique<WavHeaderPCM>(new_pcm({2, 8, 11025}));
        sizes(*h, sox);
        return h;
    };
    const auto adpcm_mono = [&](const std::string& sox) {
        auto h = std::make_unique<WavHeaderADPCM>(new_adpcm(1, 8000));
        h->fact_samples = 8000;
        sizes(*h, sox);
        return h;
    };
    const auto gsm = [&](const std::string& sox) {
        auto h = std::make_unique<WavHeaderGSM>(new_gsm());
        h->fact_samples = 8000;
        sizes(*h, sox);
        return h;
    };
    // clang-format off
    const Case cases[] = {
        {"pcm_s16_mono_8000.wav", pcm_s16_mono, 44},
        {"pcm_u8_stereo_11025.wav", pcm_u8_stereo, 44},
        {"adpcm_mono_8000.wav", adpcm_mono, 90},
        {"gsm_8000.wav", gsm, 60},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string sox = test::read_media(c.file);
        ASSERT_GT(sox.size(), c.length);
        auto header = c.make(sox);
        MemoryStream out;
        ASSERT_TRUE(header->write(out));
        EXPECT_EQ(out.bytes, sox.substr(0, c.length));
    }

    // Where the average bytes a second are no whole number, sox rounds them up;
    // this system truncates (2048 x 44100 / 2036 = 44359.9).
    const std::string sox = test::read_media("adpcm_stereo_44100.wav");
    WavHeaderADPCM stereo = new_adpcm(2, 44100);
    stereo.fact_samples = 44100;
    sizes(stereo, sox);
    MemoryStream out;
    ASSERT_TRUE(stereo.write(out));
    EXPECT_EQ(out.bytes.substr(28, 4), le32(44359));
    EXPECT_EQ(sox.substr(28, 4), le32(44360));
    EXPECT_EQ(out.bytes.substr(0, 28), sox.substr(0, 28));
    EXPECT_EQ(out.bytes.substr(32), sox.substr(32, 90 - 32));
}

TEST(WavHeader, ReadsBackWhatItWrote) {
    WavHeaderADPCM adpcm = new_adpcm(2, 22050);
    adpcm.fact_samples = 12345;
    adpcm.data_size = 2048;
    adpcm.riff_size = 90 + 2048 - 8;
    MemoryStream file;
    ASSERT_TRUE(adpcm.write(file));
    file.bytes += std::string(2048, '\0');
    file.position = 0;
    WavHeaderADPCM back;
    ASSERT_TRUE(back.read(file));
    EXPECT_EQ(back.format, (AudioFormat{2, 4, 22050}));
    EXPECT_EQ(back.block_align, 1024);
    EXPECT_EQ(back.samples_per_block, 1012);
    EXPECT_EQ(back.avg_bytes_per_sec, adpcm.avg_bytes_per_sec);
    EXPECT_EQ(back.coefficients, adpcm.coefficients);
    EXPECT_EQ(back.fact_samples, 12345u);
    EXPECT_EQ(back.fact_offset, 78u);
    EXPECT_EQ(back.data_size, 2048u);
    EXPECT_EQ(back.data_offset, 90u);
    EXPECT_EQ(back.riff_size, adpcm.riff_size);

    WavHeaderGSM gsm = new_gsm();
    gsm.fact_samples = 640;
    MemoryStream gsm_file;
    ASSERT_TRUE(gsm.write(gsm_file));
    gsm_file.position = 0;
    WavHeaderGSM gsm_back;
    ASSERT_TRUE(gsm_back.read(gsm_file));
    EXPECT_EQ(gsm_back.data_offset, 60u);
    EXPECT_EQ(gsm_back.fact_samples, 640u);
    EXPECT_EQ(gsm_back.samples_per_block, 320);
}

enum Kind { PCM, ADPCM, GSM };

bool read_as(Kind kind, const std::string& bytes, MemoryStream* stream = nullptr) {
    MemoryStream local(bytes);
    MemoryStream& in = stream ? *stream : local;
    in.bytes = bytes;
    WavHeaderPCM pcm;
    WavHeaderADPCM adpcm;
    WavHeaderGSM gsm;
    WavHeader& header = kind == PCM     ? static_cast<WavHeader&>(pcm)
                        : kind == ADPCM ? static_cast<WavHeader&>(adpcm)
                                        : static_cast<WavHeader&>(gsm);
    return header.read(in);
}

TEST(WavHeader, AcceptsOnlyHeadersTheSystemCanPlay) {
    const std::string pcm_ok = pcm_fmt(1, 8000, 16, 2);
    // The fields of pcm_ok's fmt chunk, for chunks of other sizes.
    const std::string pcm_fields = fmt_common(1, 1, 8000, 16000, 2, 16);
    const std::string pad(1, '\0');
    const std::string adpcm_ok = adpcm_fmt(1, 8000, 256, 500);
    const std::string adpcm_max_pairs =
        chunk("fmt ", fmt_common(2, 1, 8000, 4096, 256, 4) + le16(32) + le16(500) + le16(0xFFFF));
    struct Case {
        const char* what;
        Kind kind;
        std::string bytes;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"PCM 16-bit mono", PCM, riff(pcm_ok + kData), true},
        {"PCM 8-bit stereo", PCM, riff(pcm_fmt(2, 44100, 8, 2) + kData), true},
        {"PCM fmt of 18 bytes", PCM, riff(chunk("fmt ", pcm_fields + le16(0)) + kData), true},
        {"PCM with a list chunk before data", PCM, riff(pcm_ok + chunk("LIST", "INFOISFT") + kData), true},
        {"a chunk between WAVE and fmt", PCM, riff(chunk("LIST", "abcd") + pcm_ok + kData), false},
        {"not RIFF", PCM, "RIFX" + riff(pcm_ok + kData).substr(4), false},
        {"not WAVE", PCM, riff(pcm_ok + kData).replace(8, 4, "AVI "), false},
        {"floating point", PCM, riff(pcm_fmt(1, 8000, 32, 4, 3) + kData), false},
        {"extensible", PCM, riff(pcm_fmt(1, 8000, 16, 2, 0xFFFE) + kData), false},
        {"no channels", PCM, riff(pcm_fmt(0, 8000, 16, 0) + kData), false},
        {"3 channels", PCM, riff(pcm_fmt(3, 8000, 16, 6) + kData), false},
        {"24 bits", PCM, riff(pcm_fmt(1, 8000, 24, 3) + kData), false},
        {"0 bits", PCM, riff(pcm_fmt(1, 8000, 0, 1) + kData), false},
        {"rate 0", PCM, riff(pcm_fmt(1, 0, 16, 2) + kData), false},
        {"block_align 0", PCM, riff(pcm_fmt(1, 8000, 16, 0) + kData), false},
        {"block_align not one frame", PCM, riff(pcm_fmt(2, 8000, 16, 2) + kData), false},
        {"fmt shorter than its fields", PCM, riff(sized_chunk("fmt ", 14, pcm_fields) + kData), false},
        {"fmt of 2^31 bytes", PCM, riff(sized_chunk("fmt ", 0x80000000u, pcm_fields) + kData), false},
        {"fmt of 2^32 - 1 bytes", PCM, riff(sized_chunk("fmt ", 0xFFFFFFFFu, pcm_fields) + kData), false},
        {"fmt reaching past the file", PCM, riff(sized_chunk("fmt ", 16 + 200, pcm_fields) + kData), false},
        {"a chunk whose size wraps", PCM, riff(pcm_ok + sized_chunk("LIST", 0xFFFFFFF8u, "abcd") + kData), false},
        {"odd chunk before data, padded", PCM, riff(pcm_ok + chunk("LIST", "abc") + pad + kData), true},
        {"odd chunk before data, unpadded", PCM, riff(pcm_ok + chunk("LIST", "abc") + kData), true},
        {"no data", PCM, riff(pcm_ok), false},

        {"ADPCM mono", ADPCM, riff(adpcm_ok + fact(500) + kData), true},
        {"ADPCM stereo", ADPCM, riff(adpcm_fmt(2, 44100, 2048, 2036) + fact(500) + kData), true},
        {"ADPCM 8 pairs", ADPCM, riff(adpcm_fmt(1, 8000, 256, 500, 4, 8) + fact(500) + kData), false},
        {"ADPCM 3 channels", ADPCM, riff(adpcm_fmt(3, 8000, 768, 500) + fact(500) + kData), false},
        {"ADPCM 8 bits", ADPCM, riff(adpcm_fmt(1, 8000, 256, 500, 8) + fact(500) + kData), false},
        {"ADPCM 2^16 - 1 pairs", ADPCM, riff(adpcm_max_pairs + fact(500) + kData), false},
        {"ADPCM block of only the header", ADPCM, riff(adpcm_fmt(1, 8000, 7, 2) + fact(500) + kData), false},
        {"ADPCM stereo block of only the headers", ADPCM, riff(adpcm_fmt(2, 8000, 14, 2) + fact(500) + kData), false},
        {"ADPCM block smaller than its header", ADPCM, riff(adpcm_fmt(1, 8000, 3, 2) + fact(500) + kData), false},
        {"ADPCM 1 sample a block", ADPCM, riff(adpcm_fmt(1, 8000, 256, 1) + fact(500) + kData), false},
        {"ADPCM 0 samples a block", ADPCM, riff(adpcm_fmt(1, 8000, 256, 0) + fact(500) + kData), false},
        {"ADPCM samples not what a block holds", ADPCM, riff(adpcm_fmt(1, 8000, 256, 501) + fact(500) + kData), false},
        {"ADPCM without fact", ADPCM, riff(adpcm_ok + kData), true},
        {"ADPCM fact behind data", ADPCM, riff(adpcm_ok + kData + fact(500)), true},
        {"PCM read as ADPCM", ADPCM, riff(pcm_ok + fact(500) + kData), false},

        {"GSM", GSM, riff(gsm_fmt(1, 8000, 65, 320) + fact(320) + kData), true},
        {"GSM at 11025 Hz", GSM, riff(gsm_fmt(1, 11025, 65, 320) + fact(320) + kData), false},
        {"GSM blocks of 260", GSM, riff(gsm_fmt(1, 8000, 260, 320) + fact(320) + kData), false},
        {"GSM stereo", GSM, riff(gsm_fmt(2, 8000, 65, 320) + fact(320) + kData), false},
        {"GSM 160 samples a block", GSM, riff(gsm_fmt(1, 8000, 65, 160) + fact(320) + kData), false},
        {"GSM without fact", GSM, riff(gsm_fmt(1, 8000, 65, 320) + kData), true},
    };
    // clang-format on
    for (const Case& c : cases) {
        MemoryStream in;
        EXPECT_EQ(read_as(c.kind, c.bytes, &in), c.accepted) << c.what;
        // No size in the file makes the reader go round: a handful of reads.
        EXPECT_LT(in.reads.size(), 40u) << c.what;
    }
}

TEST(WavHeader, ReadsTheFilesSoxWrites) {
    struct Case {
        const char* file;
        Kind kind;
        AudioFormat format;
        u32 data_offset;
        u32 block_align;
    };
    const Case cases[] = {
        {"pcm_u8_mono_8000.wav", PCM, {1, 8, 8000}, 44, 1},
        {"pcm_s16_stereo_44100.wav", PCM, {2, 16, 44100}, 44, 4},
        {"adpcm_mono_8000.wav", ADPCM, {1, 4, 8000}, 90, 256},
        {"adpcm_mono_22050.wav", ADPCM, {1, 4, 22050}, 90, 512},
        {"adpcm_stereo_44100.wav", ADPCM, {2, 4, 44100}, 90, 2048},
        {"gsm_8000.wav", GSM, {1, 0, 8000}, 60, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MemoryStream in(test::read_media(c.file));
        WavHeaderPCM pcm;
        WavHeaderADPCM adpcm;
        WavHeaderGSM gsm;
        WavHeader& header = c.kind == PCM     ? static_cast<WavHeader&>(pcm)
                            : c.kind == ADPCM ? static_cast<WavHeader&>(adpcm)
                                              : static_cast<WavHeader&>(gsm);
        ASSERT_TRUE(header.read(in));
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.data_offset, c.data_offset);
        EXPECT_EQ(header.block_align, c.block_align);
        EXPECT_LE(u64(header.data_offset) + header.data_size, in.bytes.size());
    }
}

// Every prefix of a header is refused without a crash; the whole header is read.
TEST(WavHeader, EveryTruncatedHeaderFails) {
    struct Case {
        const char* file;
        Kind kind;
        size_t header;
    };
    const Case cases[] = {{"pcm_s16_mono_8000.wav", PCM, 44},
                          {"adpcm_mono_8000.wav", ADPCM, 90},
                          {"gsm_8000.wav", GSM, 60}};
    for (const Case& c : cases) {
        const std::string bytes = test::read_media(c.file).substr(0, c.header);
        for (size_t n = 0; n < c.header; ++n)
            EXPECT_FALSE(read_as(c.kind, bytes.substr(0, n))) << c.file << " " << n;
        EXPECT_TRUE(read_as(c.kind, bytes)) << c.file;
    }
}

TEST(WavHeader, AShortWriteFails) {
    WavHeaderADPCM header = new_adpcm(1, 8000);
    for (long long room = 0; room < 90; ++room) {
        MemoryStream out;
        out.write_room = room;
        EXPECT_FALSE(header.write(out)) << room;
    }
    MemoryStream closed;
    closed.open = false;
    EXPECT_FALSE(header.write(closed));
    EXPECT_FALSE(header.read(closed));
}

// A file read in another layout has only its growing fields rewritten, where
// they stand, so that its samples are never overwritten by a header of another
// length.
TEST(WavHeader, WriteSizesPatchesAFileOfAnotherLayoutInPlace) {
    const std::string pcm_file =
        riff(chunk("fmt ", fmt_common(1, 1, 8000, 16000, 2, 16) + le16(0)) +
             chunk("LIST", "INFOISFT") + kData);
    MemoryStream pcm(pcm_file);
    WavHeaderPCM header;
    ASSERT_TRUE(header.read(pcm));
    EXPECT_EQ(header.data_offset, 62u);
    header.data_size = 0x01020304;
    header.riff_size = 0x05060708;
    ASSERT_TRUE(header.write_sizes(pcm));
    std::string expected = pcm_file;
    expected.replace(4, 4, le32(0x05060708)).replace(58, 4, le32(0x01020304));
    EXPECT_EQ(pcm.bytes, expected);

    // sox's ADPCM file: its "fact" value is patched where it was found.
    const std::string sox = test::read_media("adpcm_mono_8000.wav");
    MemoryStream adpcm(sox);
    WavHeaderADPCM coded;
    ASSERT_TRUE(coded.read(adpcm));
    EXPECT_EQ(coded.fact_offset, 78u);
    coded.fact_samples = 0xAABBCCDD;
    ASSERT_TRUE(coded.write_sizes(adpcm));
    std::string patched = sox;
    patched.replace(78, 4, le32(0xAABBCCDD));
    EXPECT_EQ(adpcm.bytes, patched);
}

}  // namespace
