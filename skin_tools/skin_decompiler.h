#pragma once

#include <string>

#include "core/base/types.h"
#include "skin_tools/skin_source.h"

// Reads a compiled image back into the skin it was made from: top-level nodes
// in name order, properties by array and key. The image is checked first
// (check_skin_image); false with the reason when it does not pass. Fields the
// format leaves unread are not kept.
bool decompile_skin(const u8* data, u32 size, SkinSource* out, std::wstring* reason);
