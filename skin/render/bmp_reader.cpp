#include "skin/render/bmp_reader.h"

#include <climits>
#include <vector>

#include "core/log/log.h"
#include "core/text/text.h"

namespace {

constexpr u32 headers_size = 14 + 40;
constexpr u32 compression_none = 0;
constexpr u32 compression_bit_fields = 3;

u32 u32_at(const u8* p) {
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}
u16 u16_at(const u8* p) {
    return u16(p[0] | p[1] << 8);
}

bool read_all(InputStream& in, void* to, u32 n) {
    u8* out = static_cast<u8*>(to);
    while (n > 0) {
        const u32 got = in.read(out, n);
        if (got == 0)
            return false;
        out += got;
        n -= got;
    }
    return true;
}

std::unique_ptr<Surface> refuse(const char* why) {
    os::log() << "read_bmp16 " << why << "\n";
    return nullptr;
}

std::unique_ptr<Surface> refuse(const char* why, long long value) {
    os::log() << "read_bmp16 " << why << value << "\n";
    return nullptr;
}

}  // namespace

std::unique_ptr<Surface> read_bmp16(InputStream& in) {
    u8 head[headers_size];
    if (!read_all(in, head, headers_size))
        return refuse("short header");
    const u8* info = head + 14;
    if (u16_at(info + 14) != 16)
        return nullptr;
    const u32 data_offset = u32_at(head + 10);
    const s32 width = s32(u32_at(info + 4));
    const s32 raw_height = s32(u32_at(info + 8));
    const u32 compression = u32_at(info + 16);
    if (data_offset < headers_size)
        return refuse("pixel data inside the headers, offset=", data_offset);
    if (compression != compression_none && compression != compression_bit_fields)
        return refuse("unknown compression=", compression);
    if (width < 1)
        return refuse("bad width=", width);
    if (raw_height == 0)
        return refuse("bad height=", raw_height);
    const long long height = raw_height < 0 ? -static_cast<long long>(raw_height) : raw_height;
    if (width > Surface::max_side || height > Surface::max_side ||
        width * height > Surface::max_pixels)
        return refuse("too large, pixels=", width * height);
    const u32 gap = data_offset - headers_size;
    if (gap > 0 && in.skip(gap) != gap)
        return refuse("short gap before the pixels, offset=", data_offset);

    // Rows are gathered as they arrive, so a file that claims more rows than
    // it holds costs no more memory than it holds.
    const u32 row_bytes = u32(width) * 2;
    const u32 padding = (16 * u32(width) + 31) / 32 * 4 - row_bytes;
    std::vector<u8> bytes;
    for (long long y = 0; y < height; ++y) {
        const size_t at = bytes.size();
        bytes.resize(at + row_bytes);
        if (!read_all(in, bytes.data() + at, row_bytes))
            return refuse("short read, row=", y);
        if (padding > 0)
            in.skip(padding);  // the next row's read finds any shortfall
    }

    std::unique_ptr<Surface> surface = Surface::create(width, int(height));
    if (!surface)
        return refuse("no memory, pixels=", width * height);
    const bool bottom_up = raw_height > 0;
    for (int y = 0; y < height; ++y) {
        u16* row = surface->row(bottom_up ? int(height) - 1 - y : y);
        const u8* from = bytes.data() + size_t(y) * row_bytes;
        for (int x = 0; x < width; ++x) row[x] = u16_at(from + 2 * x);
    }
    return surface;
}
