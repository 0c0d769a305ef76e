#pragma once

// Small helpers of the WAV writer and reader tests: little-endian fields of a
// file's bytes, and made-up chunks of each kind.

#include <string>

#include "audio/codecs/adpcm_codec.h"
#include "audio/graph/audio_chunk.h"
#include "core/base/types.h"

namespace test {

inline u32 le32(const std::string& bytes, size_t at) {
    if (at + 4 > bytes.size())
        return 0xDEADBEEF;
    auto b = [&](size_t i) { return u32(u8(bytes[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

inline void put_le32(std::string& bytes, size_t at, u32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(u8(value >> (8 * i)));
}

inline std::string le32_text(u32 value) {
    std::string out(4, '\0');
    put_le32(out, 0, value);
    return out;
}

inline std::string le16_text(u32 value) {
    return std::string{char(u8(value)), char(u8(value >> 8))};
}

// count bytes, each the low byte of its number plus first.
inline SharedBuffer counting_bytes(u32 count, u8 first = 0) {
    SharedBuffer data(count);
    for (u32 i = 0; i < count; ++i) data.data()[i] = u8(first + i);
    return data;
}

inline AudioChunk pcm_bytes(u32 count, AudioFormat format, u8 first = 0) {
    return AudioChunk(counting_bytes(count, first), format);
}

// blocks ADPCM blocks of mono (or stereo) at rate, block_align bytes each.
inline AdpcmChunk adpcm_blocks(u32 blocks, s32 block_align, s32 rate = 8000, s32 channels = 1,
                               u8 first = 0) {
    AdpcmChunk chunk;
    chunk.data = counting_bytes(blocks * u32(block_align), first);
    chunk.channels = channels;
    chunk.bits = 4;
    chunk.rate = rate;
    chunk.block_align = block_align;
    return chunk;
}

inline GsmChunk gsm_blocks(u32 blocks, u8 first = 0) {
    return GsmChunk{counting_bytes(blocks * 65, first)};
}

inline std::string text_of(const SharedBuffer& data) {
    return std::string(reinterpret_cast<const char*>(data.bytes()), data.size());
}

// WAV files laid out as other writers may lay them out, made byte by byte.
namespace laid_out {

enum Kind { PCM, ADPCM, GSM };

inline std::string chunk(const char* id, const std::string& body, bool pad) {
    std::string out = std::string(id, 4) + le32_text(u32(body.size())) + body;
    if (pad && body.size() % 2 == 1)
        out += '\0';
    return out;
}

inline std::string fmt(Kind kind) {
    std::string body;
    if (kind == PCM) {
        body = le16_text(1) + le16_text(1) + le32_text(8000) + le32_text(16000) + le16_text(2) +
               le16_text(16);
    } else if (kind == ADPCM) {
        body = le16_text(2) + le16_text(1) + le32_text(8000) + le32_text(4096) + le16_text(256) +
               le16_text(4) + le16_text(32) + le16_text(500) + le16_text(7);
        for (const AdpcmCoefficients& c : adpcm_coefficients)
            body += le16_text(u32(c.first)) + le16_text(u32(c.second));
    } else {
        body = le16_text(49) + le16_text(1) + le32_text(8000) + le32_text(1625) + le16_text(65) +
               le16_text(0) + le16_text(2) + le16_text(320);
    }
    return chunk("fmt ", body, false);
}

inline u32 unit(Kind kind) {
    return kind == PCM ? 2 : kind == ADPCM ? 256 : 65;
}

inline u32 samples_per_unit(Kind kind) {
    return kind == PCM ? 1 : kind == ADPCM ? 500 : 320;
}

// "RIFF", "WAVE", "fmt ", the chunks given, then "data" with units whole units
// of counting bytes.
inline std::string file(Kind kind, const std::string& chunks, u32 units) {
    const std::string data = test::text_of(test::counting_bytes(units * unit(kind)));
    const std::string body = "WAVE" + fmt(kind) + chunks + chunk("data", data, false);
    return "RIFF" + le32_text(u32(body.size())) + body;
}

}  // namespace laid_out

}  // namespace test
