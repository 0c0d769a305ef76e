#include "platform/sound/pcm_sample.h"

#include <gtest/gtest.h>

namespace {

TEST(PcmSample, LowByteFirstInTwosComplement) {
    struct Case {
        std::uint8_t bytes[2];
        std::int16_t sample;
    };
    // clang-format off
    const Case cases[] = {
        {{0x00, 0x00}, 0},
        {{0x01, 0x00}, 1},
        {{0xFF, 0xFF}, -1},
        {{0xFF, 0x7F}, 32767},
        {{0x00, 0x80}, -32768},
        {{0x34, 0x12}, 0x1234},
        {{0x80, 0x00}, 128},
        {{0x00, 0xFF}, -256},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(platform::read_sample16(c.bytes), c.sample) << c.sample;
        std::uint8_t out[3] = {0xAA, 0xAA, 0xAA};
        platform::write_sample16(out, c.sample);
        EXPECT_EQ(out[0], c.bytes[0]) << c.sample;
        EXPECT_EQ(out[1], c.bytes[1]) << c.sample;
        EXPECT_EQ(out[2], 0xAA) << "wrote past the sample";
    }
}

}  // namespace
