#include "platform/display/pixel_buffer.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace platform {

void PixelBuffer::resize(int width, int height) {
    width_ = width > 0 && height > 0 ? width : 0;
    height_ = width > 0 && height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

namespace {

void put_u32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// One chunk: length, type, data, and the CRC over type and data.
void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    put_u32(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

bool save_png(const std::string& host_path, const std::uint16_t* pixels, int pitch, int width,
              int height) {
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    // Each row: filter type 0 (none), then the RGB bytes.
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch);
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            unsigned p = row[x];
            raw.push_back(static_cast<char>(widen5(p >> 11)));
            raw.push_back(static_cast<char>(widen6((p >> 5) & 0x3F)));
            raw.push_back(static_cast<char>(widen5(p & 0x1F)));
        }
    }
    uLongf packed_size = compressBound(raw.size());
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6) != Z_OK)
        return false;
    packed.resize(packed_size);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", std::string());

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(host_path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file)
        return false;
    if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size())
        return false;
    return std::fclose(file.release()) == 0;
}

}  // namespace platform
