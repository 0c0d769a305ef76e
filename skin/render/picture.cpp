#include "skin/render/picture.h"

#include "core/files/file.h"
#include "core/log/log.h"
#include "core/text/text.h"
#include "skin/render/bmp_reader.h"

Picture::Picture() : bitmap(default_bitmap()) {}

Picture::Picture(std::unique_ptr<Surface> surface, Bitmap** created) : Picture() {
    if (!surface)
        return;
    const Point size{surface->width(), surface->height()};
    Bitmap* made = new Bitmap(std::wstring(), std::move(surface));
    bitmap.reset(made);
    c2 = c3 = size;
    if (created)
        *created = made;
}

bool Picture::operator==(const Picture& other) const {
    return c0 == other.c0 && c1 == other.c1 && c2 == other.c2 && c3 == other.c3 &&
           bitmap.get() == other.bitmap.get() && shift == other.shift;
}

void Picture::draw(Region& target, const Point& pos, const Point& size, PixelOp* op) const {
    bitmap->draw(target, pos, size, c0, c1, c2, c3, flag != 0, shift, op);
}

const Picture& default_picture() {
    static const Picture picture;
    return picture;
}

Picture load_565(const std::wstring& path, Bitmap** created) {
    Picture result = default_picture();
    std::unique_ptr<Surface> surface;
    {
        File file(path + L".bmp", FILE_READ);
        if (file.is_open())
            surface = read_bmp16(file);
    }
    if (!surface) {
        os::log() << "load_565 " << path << " is not 16bit bitmap\n";
        return result;
    }
    const Point size{surface->width(), surface->height()};
    Bitmap* made = new Bitmap(path, std::move(surface));
    result.bitmap.reset(made);
    result.c2 = result.c3 = size;
    if (created)
        *created = made;
    return result;
}
