// BMP bytes through the reader of 16-bit pictures; a picture it takes holds
// no more pixels than the file has bytes for, and is written and read back
// pixel for pixel.

#include <cstring>
#include <memory>
#include <string>

#include "skin/render/bmp_reader.h"
#include "skin/render/bmp_writer.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/support/memory_stream.h"

namespace {

bool same_pixels(const Surface& a, const Surface& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.row(y), b.row(y), std::size_t(a.width()) * 2) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::MemoryStream in(std::string(reinterpret_cast<const char*>(data), data ? size : 0));
    std::unique_ptr<Surface> picture = read_bmp16(in);
    if (!picture)
        return 0;
    fuzz::expect(picture->width() >= 1 && picture->height() >= 1, "a picture has pixels");
    // Two bytes a pixel behind the two headers of 54 bytes.
    fuzz::check_bounded(std::size_t(picture->width()) * std::size_t(picture->height()) * 2 + 54,
                        size);

    test::MemoryStream written(bmp16_bytes(*picture));
    std::unique_ptr<Surface> again = read_bmp16(written);
    fuzz::expect(again && same_pixels(*picture, *again), "the picture written reads back the same");
    return 0;
}
