#include "tools/vellomir_skin/picture_input.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Pictures of a skin are screen-sized; anything far beyond is a broken file.
constexpr long long max_pixels = 16LL * 1024 * 1024;

u32 get32(const std::string& s, size_t at) {
    return u32(u8(s[at])) | u32(u8(s[at + 1])) << 8 | u32(u8(s[at + 2])) << 16 |
           u32(u8(s[at + 3])) << 24;
}
u32 get16(const std::string& s, size_t at) {
    return u32(u8(s[at])) | u32(u8(s[at + 1])) << 8;
}

bool read_png(const std::string& path, RgbaPicture* out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 ||
        (long long)image.width * image.height > max_pixels) {
        png_image_free(&image);
        *error = "picture size out of range";
        return false;
    }
    out->width = int(image.width);
    out->height = int(image.height);
    out->pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
        *error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool read_bmp(const std::string& bytes, RgbaPicture* out, std::string* error) {
    if (bytes.size() < 54 || get32(bytes, 14) < 40) {
        *error = "not a BMP with a 40-byte header";
        return false;
    }
    const s32 width = s32(get32(bytes, 18));
    const s32 height = s32(get32(bytes, 22));
    const u32 bits = get16(bytes, 28), compression = get32(bytes, 30), offset = get32(bytes, 10);
    if ((bits != 24 && bits != 32) || compression != 0) {
        *error = "only uncompressed BMPs of 24 or 32 bits are read";
        return false;
    }
    const long long rows = height < 0 ? -(long long)height : height;
    if (width < 1 || rows < 1 || width * rows > max_pixels) {
        *error = "picture size out of range";
        return false;
    }
    const long long row_bytes = (bits / 8 * (long long)width + 3) / 4 * 4;
    if (offset > bytes.size() || (long long)(bytes.size() - offset) < row_bytes * rows) {
        *error = "the file ends inside its pixels";
        return false;
    }
    out->width = width;
    out->height = int(rows);
    out->pixels.assign(size_t(4 * width * rows), 255);
    for (long long y = 0; y < rows; ++y) {
        const long long file_row = height > 0 ? rows - 1 - y : y;
        const size_t at = offset + size_t(file_row * row_bytes);
        for (long long x = 0; x < width; ++x) {
            const size_t p = at + size_t(x * (bits / 8));
            u8* q = &out->pixels[size_t(4 * (y * width + x))];
            q[0] = u8(bytes[p + 2]);
            q[1] = u8(bytes[p + 1]);
            q[2] = u8(bytes[p]);
        }
    }
    return true;
}

}  // namespace

bool read_picture(const std::string& path, RgbaPicture* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open the file";
        return false;
    }
    std::string head(8, '\0');
    in.read(&head[0], 8);
    if (in.gcount() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.data()), 0, 8) == 0)
        return read_png(path, out, error);
    in.clear();
    in.seekg(0);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        *error = "neither a PNG nor a BMP";
        return false;
    }
    return read_bmp(bytes, out, error);
}
