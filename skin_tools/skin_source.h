#pragma once

#include <string>
#include <vector>

#include "core/base/types.h"
#include "skin/render/geometry.h"
#include "skin/store/skin_format.h"

// A skin as its author writes it: named top-level nodes, each with typed
// properties and an ordered list of unnamed children. The skin compiler turns
// it into a compiled image (skin_compiler.h), the reader of images gives it
// back (skin_decompiler.h), and skin_text.h reads and writes its text form.

struct SkinProperty {
    // Which array of the node record the property lands in.
    skin_format::Kind kind = skin_format::INTEGERS;
    std::wstring key;
    // INTEGERS.
    s32 number = 0;
    // POINTS.
    s16 x = 0, y = 0;
    // STRINGS: the text; FONTS: the description; PICTURES: the picture's path
    // relative to the skin's folder, without ".bmp".
    std::wstring text;
    // PICTURES: the corner pairs x0, y0, x1, y1, x2, y2, x3, y3 and the flag.
    u16 corners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    u8 flag = 0;
    // COLORS.
    u8 red = 0, green = 0, blue = 0;

    bool operator==(const SkinProperty& o) const;
    bool operator!=(const SkinProperty& o) const { return !(*this == o); }
};

struct SkinSourceNode {
    // Top-level nodes only; children have no name.
    std::wstring name;
    std::vector<SkinProperty> properties;
    std::vector<SkinSourceNode> children;

    bool operator==(const SkinSourceNode& o) const;
    bool operator!=(const SkinSourceNode& o) const { return !(*this == o); }
};

struct SkinSource {
    std::vector<SkinSourceNode> nodes;

    bool operator==(const SkinSource& o) const { return nodes == o.nodes; }
    bool operator!=(const SkinSource& o) const { return !(*this == o); }
};

// The name of a kind in the text form ("int", "font", "point", "string",
// "picture", "color").
const wchar_t* skin_kind_name(skin_format::Kind kind);
