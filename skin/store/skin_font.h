#pragma once

#include <string>

#include "skin/text/font_desc.h"

// The font value the skin store keeps for each font description of a skin,
// and how it is made from the description's text and the scale the skin is
// loaded at (2 on screens of 192 dots per inch or more). The store hands out
// pointers to these values. A description that stops parsing keeps the
// defaults for the fields it did not reach.
using SkinFont = FontDesc;

inline SkinFont make_skin_font(const std::wstring& description, int scale) {
    FontDesc font(scale);
    font.parse(description);
    return font;
}
