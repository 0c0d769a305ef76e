#pragma once

#include <string>

#include "core/base/types.h"
#include "skin/render/surface.h"

// The 16-bit pictures of our skins are made from ordinary ones: each pixel
// becomes RGB565 (the top bits of each channel) with bit 0x0020 set to mark it
// opaque for the translucent operators, except where the picture is
// transparent, which becomes the colour key 0xF81F.
// A pixel whose alpha is below 128, or whose colour falls on the key itself
// (magenta), is transparent.
u16 keyed_rgb565(u8 red, u8 green, u8 blue, u8 alpha);

// A 16-bit BMP of the surface as read_bmp16 reads it: the file header, a
// 40-byte information header with bit-field compression, the three RGB565
// masks, and the rows bottom-up, each padded to 4 bytes.
std::string bmp16_bytes(const Surface& surface);
