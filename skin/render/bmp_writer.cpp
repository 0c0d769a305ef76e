#include "skin/render/bmp_writer.h"

namespace {

void put16(std::string& s, size_t at, u32 v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8 & 0xFF);
}
void put32(std::string& s, size_t at, u32 v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

}  // namespace

u16 keyed_rgb565(u8 red, u8 green, u8 blue, u8 alpha) {
    const u16 plain = u16((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3);
    if (alpha < 128 || plain == 0xF81F)
        return 0xF81F;
    return u16(plain | 0x0020);
}

std::string bmp16_bytes(const Surface& surface) {
    const u32 width = u32(surface.width()), height = u32(surface.height());
    const u32 row_bytes = (2 * width + 3) / 4 * 4;
    const u32 offset = 14 + 40 + 12;
    std::string s(offset, '\0');
    s[0] = 'B';
    s[1] = 'M';
    put32(s, 2, offset + row_bytes * height);
    put32(s, 10, offset);
    put32(s, 14, 40);
    put32(s, 18, width);
    put32(s, 22, height);
    put16(s, 26, 1);
    put16(s, 28, 16);
    put32(s, 30, 3);  // bit fields
    put32(s, 34, row_bytes * height);
    put32(s, 38, 2835);  // 72 dots per inch
    put32(s, 42, 2835);
    put32(s, 54, 0xF800);
    put32(s, 58, 0x07E0);
    put32(s, 62, 0x001F);
    for (u32 y = height; y-- > 0;) {
        std::string row(row_bytes, '\0');
        const u16* pixels = surface.row(int(y));
        for (u32 x = 0; x < width; ++x) put16(row, 2 * x, pixels[x]);
        s += row;
    }
    return s;
}
