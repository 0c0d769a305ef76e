#pragma once

#include <memory>

#include "core/base/types.h"

// A memory surface: RGB565 pixels (red in bits 15-11, green 10-5, blue 4-0),
// width x height of them, rows pitch bytes apart. Rows need not be packed:
// every address is computed through pitch. Pixels start uninitialised.
class Surface {
  public:
    // The largest side and the most pixels a surface may have, so that no
    // size read from a file can ask for gigabytes and width x height fits an int.
    static constexpr int max_side = 32767;
    static constexpr int max_pixels = 1 << 26;

    // Null when a side is negative or the size is beyond the limits above.
    static std::unique_ptr<Surface> create(int width, int height);
    // The same with rows pitch bytes apart (even, at least 2 x width).
    static std::unique_ptr<Surface> create(int width, int height, int pitch);

    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes from one row to the next.
    int pitch() const { return pitch_; }
    u16* pixels() { return pixels_.get(); }
    const u16* pixels() const { return pixels_.get(); }
    u16* row(int y) { return reinterpret_cast<u16*>(reinterpret_cast<u8*>(pixels()) + y * pitch_); }
    const u16* row(int y) const {
        return reinterpret_cast<const u16*>(reinterpret_cast<const u8*>(pixels()) + y * pitch_);
    }

  protected:
    Surface(int width, int height, int pitch, std::unique_ptr<u16[]> pixels);

  private:
    int width_;
    int height_;
    int pitch_;
    std::unique_ptr<u16[]> pixels_;
};
