#pragma once

// Small helpers of the WAV writer and reader tests: little-endian fields of a
// file's bytes, and made-up chunks of each kind.

#include <string>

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

}  // namespace test
