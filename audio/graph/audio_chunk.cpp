#include "audio/graph/audio_chunk.h"

#include <limits>

#include "audio/graph/to_s32.h"

s32 AudioChunk::frame_bytes() const {
    if (channels <= 0 || bits <= 0)
        return 0;
    // In 64 bits: the format may come from a file and hold any numbers.
    s64 bytes = s64(channels) * ((s64(bits) + 7) / 8);
    return bytes > std::numeric_limits<s32>::max() ? 0 : s32(bytes);
}

s32 AudioChunk::frames() const {
    s32 per_frame = frame_bytes();
    if (per_frame == 0 || data.size() == 0)
        return 0;
    return to_s32(u64(data.size() / u32(per_frame)));
}
