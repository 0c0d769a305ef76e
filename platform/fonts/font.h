#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Fonts and their drawing into 16-bit pixels: the platform's side of text.
// A Font measures and draws one line of characters; text_layout.h lays out
// boxes of text (alignment, word break, ellipsis) over any Font, so a fake font
// of fixed widths gives tests the same layout as the real one. GUI thread only.
namespace platform {

// RGB565 pixels that text is drawn into: width x height of them, rows pitch
// bytes apart. Nothing outside them is touched.
struct Pixels565 {
    std::uint16_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;

    std::uint16_t* row(int y) const {
        return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
    }
};

// The colour of text, 8 bits a channel.
struct TextColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// A font to make: the face is matched to an installed one (any face that is
// not installed gives the default sans serif); em_pixels is the character
// height without the leading.
struct FontRequest {
    std::wstring face;
    int em_pixels = 16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct FontMetrics {
    // Line height: ascent plus descent.
    int height = 0;
    // Below the baseline.
    int descent = 0;
};

class Font {
  public:
    virtual ~Font() = default;

    virtual FontMetrics metrics() const = 0;
    // The advance width of each of the n characters, whole pixels, without
    // kerning; control characters (below U+0020) are 0 wide and draw nothing.
    virtual void advances(const wchar_t* text, std::size_t n, int* out) = 0;
    // The n characters on one line: the pen starts at x, the baseline is y;
    // each glyph's coverage blends colour into the pixels; an underlined font
    // underlines the line's advance. Nothing is drawn outside target.
    virtual void draw_line(const Pixels565& target, int x, int baseline, const wchar_t* text,
                           std::size_t n, TextColour colour) = 0;
    // What the request was matched to, for the log.
    virtual std::wstring description() const = 0;
};

// The pixel of colour c.
inline std::uint16_t rgb565(TextColour c) {
    return static_cast<std::uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
}

// d moved towards s by coverage a (0 keeps d, 255 gives s), field by field.
inline std::uint16_t blend_coverage(std::uint16_t d, std::uint16_t s, unsigned a) {
    if (a >= 255)
        return s;
    const unsigned keep = 255 - a;
    const unsigned r = ((d >> 11) * keep + (s >> 11) * a + 127) / 255;
    const unsigned g = (((d >> 5) & 63) * keep + ((s >> 5) & 63) * a + 127) / 255;
    const unsigned b = ((d & 31) * keep + (s & 31) * a + 127) / 255;
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

// Makes fonts: FreeType over fontconfig's matching, or a test's fake.
class FontBackend {
  public:
    virtual ~FontBackend() = default;
    // Null only when no font at all can be made.
    virtual std::unique_ptr<Font> create_font(const FontRequest& request) = 0;
};

// The installed backend, else the FreeType one.
FontBackend& font_backend();
// Installs a backend for the whole process (not owned; it must outlive its
// installation); null goes back to FreeType.
void install_font_backend(FontBackend* backend);

}  // namespace platform
