#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A memory surface of 16-bit RGB565 pixels (red in the top 5 bits, green in the
// middle 6, blue in the low 5), rows top first, owned by whoever holds it. The
// display's back buffer and the window's paint surface are these; the renderer
// draws into them through their pixels, pitch and size.
namespace platform {

// 5 or 6 bits of RGB565 widened to 8 by repeating their top bits, so white
// stays 255: the PNG pictures and the window show the same colours.
inline std::uint8_t widen5(unsigned v) {
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}
inline std::uint8_t widen6(unsigned v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

class PixelBuffer {
  public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height) { resize(width, height); }

    // Black pixels of the new size; a negative size counts as 0.
    void resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes from one row to the next.
    int pitch() const { return width_ * 2; }
    bool empty() const { return pixels_.empty(); }
    std::uint16_t* pixels() { return pixels_.data(); }
    const std::uint16_t* pixels() const { return pixels_.data(); }
    std::uint16_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint16_t> pixels_;
};

// Writes width x height RGB565 pixels (pitch in bytes) as an 8-bit RGB PNG file
// at the host path; false when the file cannot be written.
[[nodiscard]] bool save_png(const std::string& host_path, const std::uint16_t* pixels, int pitch,
                            int width, int height);
[[nodiscard]] inline bool save_png(const std::string& host_path, const PixelBuffer& buffer) {
    return save_png(host_path, buffer.pixels(), buffer.pitch(), buffer.width(), buffer.height());
}

}  // namespace platform
