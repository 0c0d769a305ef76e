#include "skin_tools/skin_source.h"

#include <algorithm>

bool SkinProperty::operator==(const SkinProperty& o) const {
    if (kind != o.kind || key != o.key)
        return false;
    switch (kind) {
        case skin_format::INTEGERS:
            return number == o.number;
        case skin_format::POINTS:
            return x == o.x && y == o.y;
        case skin_format::STRINGS:
        case skin_format::FONTS:
            return text == o.text;
        case skin_format::PICTURES:
            return text == o.text && flag == o.flag &&
                   std::equal(std::begin(corners), std::end(corners), std::begin(o.corners));
        case skin_format::COLORS:
            return red == o.red && green == o.green && blue == o.blue;
        default:
            return false;
    }
}

bool SkinSourceNode::operator==(const SkinSourceNode& o) const {
    return name == o.name && properties == o.properties && children == o.children;
}

const wchar_t* skin_kind_name(skin_format::Kind kind) {
    static const wchar_t* const names[skin_format::KIND_COUNT] = {L"int",    L"font",    L"point",
                                                                  L"string", L"picture", L"color"};
    return kind >= 0 && kind < skin_format::KIND_COUNT ? names[kind] : L"";
}
