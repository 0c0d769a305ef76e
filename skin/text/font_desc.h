#pragma once

#include <string>

#include "core/base/types.h"

// A font as a skin describes it: a size in points, the scale of the skin (2 on
// screens of 192 dots per inch or more), three flags and a face name. In a
// skin it is the text "size bold italic underline face", the numbers decimal
// with an optional sign (non-zero means on), white space between the fields,
// and the face the rest of the text, blanks and all: "12 1 0 0 Sans Serif".
struct FontDesc {
    // Size 12, no flags, face "Tahoma".
    explicit FontDesc(int scale = 1);
    // No flags.
    FontDesc(const std::wstring& face, int size, int scale);

    // Fills the fields in order and stops at the first that does not parse
    // (the rest keep what they had); true when all five parsed.
    bool parse(const wchar_t* begin, const wchar_t* end);
    bool parse(const std::wstring& text) { return parse(text.data(), text.data() + text.size()); }

    // The character height in pixels as the platform takes it, negative as
    // for a height without the leading: -(size x scale x 96) / 72, truncated
    // toward zero (96 dots per inch whatever the screen has), kept in the int
    // range for any size.
    int pixel_height() const;

    bool operator==(const FontDesc& o) const;
    bool operator!=(const FontDesc& o) const { return !(*this == o); }

    int size = 12;
    int scale = 1;
    u8 bold = 0;
    u8 italic = 0;
    u8 underline = 0;
    std::wstring face = L"Tahoma";
};
