#include "audio/mp3/mp3_frame_header.h"

namespace {

// kbit/s by bit-rate index (0 is free format, 15 is bad), ISO/IEC 11172-3 and
// 13818-3. MPEG-2.5 uses the MPEG-2 rows.
constexpr s32 mpeg1_bitrates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // layer III
};
constexpr s32 mpeg2_bitrates[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},  // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // layers II and III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr s32 sample_rates[3][3] = {
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
};

}  // namespace

bool mp3_frame_header_valid(u32 h) {
    return (h & 0xFFE00000u) == 0xFFE00000u && ((h >> 17) & 3) != 0 && ((h >> 12) & 15) != 0 &&
           ((h >> 12) & 15) != 15 && ((h >> 10) & 3) != 3;
}

bool mp3_frame_header_parse(const u8* bytes, Mp3FrameInfo& out) {
    u32 h = u32(bytes[0]) << 24 | u32(bytes[1]) << 16 | u32(bytes[2]) << 8 | u32(bytes[3]);
    if (!mp3_frame_header_valid(h))
        return false;
    // Bit 20 clear is MPEG-2.5; bit 19 then is reserved, and the header is taken
    // as MPEG-2.5 whatever it says.
    Mp3FrameInfo info;
    info.version = (h & (1u << 20)) ? ((h & (1u << 19)) ? 1 : 2) : 3;
    info.layer = 4 - s32((h >> 17) & 3);
    s32 bitrate_index = s32((h >> 12) & 15);
    info.bitrate = info.version == 1 ? mpeg1_bitrates[info.layer - 1][bitrate_index]
                                     : mpeg2_bitrates[info.layer - 1][bitrate_index];
    info.rate = sample_rates[info.version - 1][(h >> 10) & 3];
    info.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
    if (info.rate == 0 || info.bitrate == 0)
        return false;
    s32 padding = s32((h >> 9) & 1);
    if (info.layer == 1) {
        info.length = (12000 * info.bitrate / info.rate + padding) * 4;
        info.samples = 384;
    } else if (info.layer == 2 || info.version == 1) {
        info.length = 144000 * info.bitrate / info.rate + padding;
        info.samples = 1152;
    } else {
        info.length = 72000 * info.bitrate / info.rate + padding;
        info.samples = 576;
    }
    out = info;
    return true;
}
