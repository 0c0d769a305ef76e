#pragma once

#include <algorithm>

#include "core/base/types.h"

// The plain values of the renderer. A Point is also a size (width, height).
struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

// Component-wise maximum and minimum.
inline Point max_point(const Point& a, const Point& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
inline Point min_point(const Point& a, const Point& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

// A colour of the skin, 8 bits a channel.
struct Color {
    u8 r = 0;
    u8 g = 0;
    u8 b = 0;
    u8 a = 0;
};
