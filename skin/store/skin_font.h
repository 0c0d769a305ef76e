#pragma once

#include <string>

#include "skin/text/font_desc.h"
#include "skin/text/font_handle.h"

// The font the skin store keeps for each font description of a skin: a
// shared font made from the description's text at the scale the skin is
// loaded at (2 on screens of 192 dots per inch or more). A description that
// stops parsing keeps the defaults for the fields it did not reach. The store
// hands out pointers to its handles; elements copy the handles they keep.
using SkinFont = FontHandle;

inline SkinFont make_skin_font(const std::wstring& description, int scale) {
    FontDesc desc(scale);
    desc.parse(description);
    return FontHandle(desc);
}
