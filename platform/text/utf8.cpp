#include "platform/text/utf8.h"

namespace platform {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point of the sequence at p, or kInvalid; *length is the number of
// bytes it takes, or for an invalid one the bytes to skip: the lead byte and the
// continuation bytes that were valid.
char32_t next_code_point(const unsigned char* p, const unsigned char* end, size_t* length) {
    unsigned char b = *p;
    char32_t c = 0;
    int extra = 0;
    char32_t min = 0;
    *length = 1;
    if (b < 0x80) {
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F, extra = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F, extra = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07, extra = 3, min = 0x10000;
    } else {
        return kInvalid;
    }
    int i = 1;
    for (; i <= extra; ++i) {
        if (p + i >= end || (p[i] & 0xC0) != 0x80)
            break;
        c = (c << 6) | (p[i] & 0x3F);
    }
    *length = static_cast<size_t>(i);
    if (i <= extra || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kInvalid;
    return c;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string to_utf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) append_utf8(out, static_cast<char32_t>(wc));
    return out;
}

std::wstring from_utf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        size_t length;
        char32_t c = next_code_point(p, end, &length);
        out += static_cast<wchar_t>(c == kInvalid ? 0xFFFD : c);
        p += length;
    }
    return out;
}

bool decode_utf8(const std::string& text, std::wstring* out) {
    out->clear();
    out->reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        size_t length;
        char32_t c = next_code_point(p, end, &length);
        if (c == kInvalid)
            return false;
        *out += static_cast<wchar_t>(c);
        p += length;
    }
    return true;
}

}  // namespace platform
