#pragma once

#include <memory>
#include <vector>

#include "skin/render/surface.h"

namespace test {

// Surfaces for renderer tests: rows wider than the surface, so that the
// padding between rows serves as guard words that no drawing may touch.
inline std::unique_ptr<Surface> guarded_surface(int width, int height, u16 fill, int padding = 3) {
    std::unique_ptr<Surface> s = Surface::create(width, height, (width + padding) * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width + padding; ++x) s->row(y)[x] = fill;
    return s;
}

// Every pixel of the surface, row padding included, row by row.
inline std::vector<u16> all_words(const Surface& s) {
    std::vector<u16> out;
    for (int y = 0; y < s.height(); ++y) out.insert(out.end(), s.row(y), s.row(y) + s.pitch() / 2);
    return out;
}

// A source whose pixel tells where it came from: (row << 8) | column.
inline std::unique_ptr<Surface> coordinate_surface(int width, int height) {
    std::unique_ptr<Surface> s = Surface::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s->row(y)[x] = u16(y << 8 | x);
    return s;
}

}  // namespace test

namespace test {

// FNV-1a over every pixel of a surface (row padding left out), low byte
// first: the golden of a drawing.
inline u64 pixel_hash(const Surface& s) {
    u64 h = 1469598103934665603ull;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const u16 p = s.row(y)[x];
            h = (h ^ (p & 0xFF)) * 1099511628211ull;
            h = (h ^ (p >> 8)) * 1099511628211ull;
        }
    return h;
}

}  // namespace test
