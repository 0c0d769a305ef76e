#pragma once

#include <string>

// The font value the skin store keeps for each font description of a skin,
// and how it is made: the description text as the skin holds it and the scale
// it was loaded at (2 for screens of 192 dots per inch or more). The store
// hands out pointers to these; the text room turns them into drawable fonts.
struct SkinFont {
    std::wstring description;
    int scale = 1;
};

inline SkinFont make_skin_font(const std::wstring& description, int scale) {
    return SkinFont{description, scale};
}
