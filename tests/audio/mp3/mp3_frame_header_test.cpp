#include <gtest/gtest.h>

#include "audio/mp3/mp3_frame_header.h"

namespace {

struct HeaderCase {
    const char* name;
    u8 bytes[4];
    bool parses;
    Mp3FrameInfo info;  // version, layer, channels, rate, bitrate, length, samples
};

TEST(Mp3FrameHeader, ParsesTheFieldsAndRefusesBadIndexes) {
    // clang-format off
    const HeaderCase cases[] = {
        {"MPEG-1 layer III 44100 Hz 128k", {0xFF, 0xFB, 0x90, 0x00}, true, {1, 3, 2, 44100, 128, 417, 1152}},
        {"the same, padded and mono", {0xFF, 0xFB, 0x92, 0xC0}, true, {1, 3, 1, 44100, 128, 418, 1152}},
        {"MPEG-2 layer III 22050 Hz 64k", {0xFF, 0xF3, 0x80, 0xC0}, true, {2, 3, 1, 22050, 64, 208, 576}},
        {"MPEG-2 layer II 22050 Hz 64k", {0xFF, 0xF5, 0x80, 0x00}, true, {2, 2, 2, 22050, 64, 417, 1152}},
        {"MPEG-2.5 layer III 8000 Hz 8k", {0xFF, 0xE3, 0x18, 0x00}, true, {3, 3, 2, 8000, 8, 72, 576}},
        {"MPEG-1 layer I 44100 Hz 32k", {0xFF, 0xFF, 0x10, 0x00}, true, {1, 1, 2, 44100, 32, 32, 384}},
        // The longest frame there is.
        {"MPEG-2.5 layer II 8000 Hz 160k padded", {0xFF, 0xE5, 0xEA, 0x00}, true, {3, 2, 2, 8000, 160, mp3_max_frame_length, 1152}},
        {"bit-rate index 0 (free format)", {0xFF, 0xFB, 0x00, 0x00}, false, {}},
        {"bit-rate index 15", {0xFF, 0xFB, 0xF0, 0x00}, false, {}},
        {"sample-rate index 3", {0xFF, 0xFB, 0x9C, 0x00}, false, {}},
        {"layer bits 00", {0xFF, 0xF9, 0x90, 0x00}, false, {}},
        {"sync bits incomplete", {0xFF, 0xDB, 0x90, 0x00}, false, {}},
        {"no sync at all", {0x49, 0x44, 0x33, 0x03}, false, {}},
    };
    // clang-format on
    for (const HeaderCase& c : cases) {
        Mp3FrameInfo info;
        info.version = -7;
        EXPECT_EQ(mp3_frame_header_parse(c.bytes, info), c.parses) << c.name;
        if (!c.parses) {
            EXPECT_EQ(info.version, -7) << c.name << ": left unchanged";
            continue;
        }
        EXPECT_EQ(info.version, c.info.version) << c.name;
        EXPECT_EQ(info.layer, c.info.layer) << c.name;
        EXPECT_EQ(info.channels, c.info.channels) << c.name;
        EXPECT_EQ(info.rate, c.info.rate) << c.name;
        EXPECT_EQ(info.bitrate, c.info.bitrate) << c.name;
        EXPECT_EQ(info.length, c.info.length) << c.name;
        EXPECT_EQ(info.samples, c.info.samples) << c.name;
    }
}

// No header of any bit pattern describes a longer frame than the reader buffers.
TEST(Mp3FrameHeader, NoFrameIsLongerThanTheLongestOne) {
    s32 longest = 0;
    for (u32 b1 = 0xE0; b1 <= 0xFF; ++b1) {
        for (u32 b2 = 0; b2 <= 0xFF; ++b2) {
            for (u32 mode : {0x00u, 0xC0u}) {
                u8 bytes[4] = {0xFF, u8(b1), u8(b2), u8(mode)};
                Mp3FrameInfo info;
                if (mp3_frame_header_parse(bytes, info)) {
                    EXPECT_GT(info.length, 0);
                    longest = std::max(longest, info.length);
                }
            }
        }
    }
    EXPECT_EQ(longest, mp3_max_frame_length);
}

}  // namespace
