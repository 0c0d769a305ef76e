#pragma once

#include <string>
#include <vector>

#include "core/base/types.h"

// A picture as red, green, blue and alpha bytes, rows from the top.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<u8> pixels;
};

// A PNG (any kind libpng reads), or a BMP of 24 or 32 bits without
// compression. false with the reason.
bool read_picture(const std::string& path, RgbaPicture* out, std::string* error);
