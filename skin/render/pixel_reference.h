#pragma once

#include "core/base/types.h"

// The plain per-pixel definitions of the pixel operators and of the fade, one
// pixel at a time and written as the rules read. The fast row loops of
// PixelOp and FadeFilter are tested against these; keep them plain.

// 0xF81F (red 31, green 0, blue 31) is transparent to every operator except
// the plain copy and the mark-changed one.
constexpr u16 colour_key = 0xF81F;
// The lowest green bit marks a source pixel opaque for the translucent
// operators; a pixel without it is premultiplied for the blend.
constexpr u16 opaque_flag = 0x0020;

enum class PixelRule {
    copy,
    key,
    blend25,
    blend50,
    blend75,
    opaque_only,
    mark_changed,
};

// What the destination pixel d becomes when source pixel s meets it.
u16 reference_pixel(PixelRule rule, u16 s, u16 d);

// Pixel p faded to level (0..16)/16 of its brightness.
u16 reference_fade(int level, u16 p);
