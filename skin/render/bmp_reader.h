#pragma once

#include <memory>

#include "core/files/streams.h"
#include "skin/render/surface.h"

// A 16-bit BMP from the stream: the 14-byte file header, a 40-byte (or
// longer) information header, and the rows, bottom-up when the height is
// positive and top-down when it is negative, each padded to 4 bytes. The
// pixels are taken as RGB565 as stored; colour masks are not read, so
// pictures must be saved as 565. Null when the bit count is not 16 (without a
// log line: the caller says what it wanted) and, with one log line saying why,
// when the header is malformed (a width below 1, a height of 0, a size beyond
// Surface's limits, pixel data inside the headers, a compression other than
// none or bit fields) or the file ends early. No size in the file is trusted:
// memory grows only with pixels actually read.
std::unique_ptr<Surface> read_bmp16(InputStream& in);
