#pragma once

#include <memory>
#include <string>

#include "core/base/shared_ptr.h"
#include "core/base/types.h"
#include "skin/render/bitmap.h"
#include "skin/render/geometry.h"
#include "skin/render/pixel_op.h"
#include "skin/render/region.h"

// What the skin hands out for a picture: a shared bitmap and the corner pairs
// that cut it into nine parts (see BitmapBase::draw), in screen units. Copies
// share the bitmap, which dies with its last picture, so an element may keep
// its pictures after the skin that made them is gone. Without a frame,
// c0 = c1 = (0, 0) and c2 = c3 = the bitmap's size: the whole bitmap is the
// middle and is tiled.
struct Picture {
    Point c0, c1, c2, c3;
    SharedPtr<BitmapBase> bitmap;
    // 0 or 1: the bitmap is sampled at (coordinate >> shift).
    int shift = 0;
    // From the skin's picture record; handed to draw, used by none.
    u8 flag = 0;

    // All corners (0, 0) on the shared empty bitmap.
    Picture();
    // A nameless Bitmap takes surface; created, when given, receives it. A
    // null surface leaves the default picture.
    Picture(std::unique_ptr<Surface> surface, Bitmap** created);

    // Corners, bitmap and shift; flag is not compared.
    bool operator==(const Picture& other) const;
    bool operator!=(const Picture& other) const { return !(*this == other); }

    void draw(Region& target, const Point& pos, const Point& size, PixelOp* op) const;
};

// The default of picture lookups, made on first use.
const Picture& default_picture();

// path + ".bmp" read as a 16-bit BMP into a Bitmap named path, without a
// frame; created, when given, receives it. A missing file or one that is not
// a 16-bit BMP gives the default picture and the log line
// "load_565 <path> is not 16bit bitmap".
Picture load_565(const std::wstring& path, Bitmap** created);
