#pragma once

#include <gtest/gtest.h>

#include <string>

#include "skin/render/bmp_writer.h"
#include "skin_tools/skin_compiler.h"
#include "skin_tools/skin_text.h"
#include "tests/support/temp_device.h"

namespace test {

// The compiled image of a skin in the text form; fails the test when either
// step refuses it.
inline std::string compile_text(const std::wstring& text) {
    SkinSource source;
    std::wstring error;
    EXPECT_TRUE(parse_skin_text(text, &source, &error)) << std::string(error.begin(), error.end());
    std::string image;
    EXPECT_TRUE(compile_skin(source, &image, &error)) << std::string(error.begin(), error.end());
    return image;
}

// A 16-bit BMP of width x height whose pixel (x, y) is x + 16 * y.
inline std::string small_bmp(int width, int height) {
    auto surface = Surface::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface->row(y)[x] = u16(x + 16 * y);
    return bmp16_bytes(*surface);
}

}  // namespace test
