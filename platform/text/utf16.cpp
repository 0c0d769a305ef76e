#include "platform/text/utf16.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Decodes count units; a lone surrogate becomes U+FFFD, or ends the decoding
// with false when strict.
template <typename Unit>
bool decode(std::size_t count, Unit unit_at, bool strict, std::wstring* out) {
    out->clear();
    out->reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t u = unit_at(i);
        if (is_high(u) && i + 1 < count && is_low(unit_at(i + 1))) {
            char32_t low = unit_at(++i);
            *out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        } else if (is_high(u) || is_low(u)) {
            if (strict)
                return false;
            *out += static_cast<wchar_t>(kReplacement);
        } else {
            *out += static_cast<wchar_t>(u);
        }
    }
    return true;
}

char32_t little_endian_unit(const std::uint8_t* bytes, std::size_t i) {
    return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

template <typename Emit>
void encode(const std::wstring& text, Emit emit) {
    char16_t units[2];
    for (wchar_t wc : text) {
        const int n = to_utf16_units(static_cast<char32_t>(wc), units);
        for (int i = 0; i < n; ++i) emit(units[i]);
    }
}

}  // namespace

int to_utf16_units(char32_t c, char16_t out[2]) {
    if (c > 0x10FFFF || is_high(c) || is_low(c))
        c = kReplacement;
    if (c >= 0x10000) {
        c -= 0x10000;
        out[0] = static_cast<char16_t>(0xD800 + (c >> 10));
        out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        return 2;
    }
    out[0] = static_cast<char16_t>(c);
    return 1;
}

std::u16string to_utf16(const std::wstring& text) {
    std::u16string out;
    out.reserve(text.size());
    encode(text, [&](char16_t u) { out += u; });
    return out;
}

std::wstring from_utf16(const char16_t* units, std::size_t count) {
    std::wstring out;
    decode(
        count, [units](std::size_t i) { return static_cast<char32_t>(units[i]); }, false, &out);
    return out;
}

std::wstring utf16le_to_wide(const std::uint8_t* bytes, std::size_t size) {
    std::wstring out;
    decode(
        size / 2, [bytes](std::size_t i) { return little_endian_unit(bytes, i); }, false, &out);
    return out;
}

bool decode_utf16le(const std::string& bytes, std::wstring* out) {
    if (bytes.size() % 2 != 0)
        return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return decode(
        bytes.size() / 2, [data](std::size_t i) { return little_endian_unit(data, i); }, true, out);
}

std::string wide_to_utf16le(const std::wstring& text) {
    std::string out;
    out.reserve(text.size() * 2);
    encode(text, [&](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    });
    return out;
}

std::size_t utf16_length(const std::wstring& text) {
    std::size_t n = 0;
    encode(text, [&](char16_t) { ++n; });
    return n;
}

}  // namespace platform
