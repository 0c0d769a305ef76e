#include "skin/text/font_desc.h"

#include <limits>

#include "core/text/text.h"

FontDesc::FontDesc(int scale) : scale(scale) {}

FontDesc::FontDesc(const std::wstring& face, int size, int scale)
    : size(size), scale(scale), face(face) {}

namespace {

// One number of the description; the field keeps its value unless a number
// is there. A number must end at white space or at the end of the text.
const wchar_t* number_field(const wchar_t* p, const wchar_t* end, int* field) {
    int value = 0;
    const wchar_t* after = os::parse_int(p, end, value);
    if (!after || (after != end && !os::is_space(*after)))
        return nullptr;
    *field = value;
    return after;
}

const wchar_t* flag_field(const wchar_t* p, const wchar_t* end, u8* flag) {
    int value = 0;
    p = number_field(p, end, &value);
    if (p)
        *flag = value != 0;
    return p;
}

}  // namespace

bool FontDesc::parse(const wchar_t* begin, const wchar_t* end) {
    const wchar_t* p = number_field(begin, end, &size);
    if (p)
        p = flag_field(p, end, &bold);
    if (p)
        p = flag_field(p, end, &italic);
    if (p)
        p = flag_field(p, end, &underline);
    if (!p || p == end)
        return false;
    p = os::skip_spaces(p, end);
    if (p == end)
        return false;
    face.assign(p, end);
    return true;
}

int FontDesc::pixel_height() const {
    const long long h = -(static_cast<long long>(size) * scale * 96) / 72;
    if (h < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (h > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(h);
}

bool FontDesc::operator==(const FontDesc& o) const {
    return size == o.size && scale == o.scale && bold == o.bold && italic == o.italic &&
           underline == o.underline && face == o.face;
}
