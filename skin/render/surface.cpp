#include "skin/render/surface.h"

#include <new>

Surface::Surface(int width, int height, int pitch, std::unique_ptr<u16[]> pixels)
    : width_(width), height_(height), pitch_(pitch), pixels_(std::move(pixels)) {}

std::unique_ptr<Surface> Surface::create(int width, int height) {
    // Rows start on 4-byte boundaries, so that two pixels fit one aligned word.
    return create(width, height, (width * 2 + 3) / 4 * 4);
}

std::unique_ptr<Surface> Surface::create(int width, int height, int pitch) {
    if (width < 0 || height < 0 || width > max_side || height > max_side ||
        static_cast<long long>(width) * height > max_pixels)
        return nullptr;
    if (pitch < width * 2 || pitch % 2 != 0 || pitch > 4 * max_side)
        return nullptr;
    const long long units = static_cast<long long>(pitch / 2) * height;
    if (units > 2LL * max_pixels)
        return nullptr;
    std::unique_ptr<u16[]> pixels;
    if (units > 0) {
        pixels.reset(new (std::nothrow) u16[static_cast<size_t>(units)]);
        if (!pixels)
            return nullptr;
    }
    return std::unique_ptr<Surface>(new Surface(width, height, pitch, std::move(pixels)));
}
