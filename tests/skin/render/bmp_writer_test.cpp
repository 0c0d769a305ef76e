#include "skin/render/bmp_writer.h"

#include <gtest/gtest.h>

#include "skin/render/bmp_reader.h"
#include "tests/support/memory_stream.h"

namespace {

TEST(BmpWriter, PixelsAreOpaqueExceptTheKey) {
    // clang-format off
    const struct {
        u8 r, g, b, a;
        u16 pixel;
    } cases[] = {
        {0, 0, 0, 255, 0x0020},
        {255, 255, 255, 255, 0xFFFF},
        {255, 0, 0, 255, 0xF820},
        {0, 0, 255, 255, 0x003F},
        {255, 0, 255, 255, 0xF81F},
        {250, 3, 250, 255, 0xF81F},  // falls on the key
        {255, 4, 255, 255, 0xF83F},
        {10, 20, 30, 127, 0xF81F},   // transparent
        {10, 20, 30, 128, 0x08A3 | 0x20},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(keyed_rgb565(c.r, c.g, c.b, c.a), c.pixel)
            << int(c.r) << " " << int(c.g) << " " << int(c.b) << " " << int(c.a);
}

TEST(BmpWriter, TheReaderReadsWhatTheWriterWrote) {
    for (int width : {1, 2, 3, 5}) {
        auto surface = Surface::create(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) surface->row(y)[x] = u16(0x1234 + x * 7 + y * 1000);
        test::MemoryStream stream(bmp16_bytes(*surface));
        auto back = read_bmp16(stream);
        ASSERT_TRUE(back) << width;
        ASSERT_EQ(back->width(), width);
        ASSERT_EQ(back->height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) EXPECT_EQ(back->row(y)[x], surface->row(y)[x]);
    }
}

}  // namespace
