#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The one codec between the system's text (std::wstring of code points) and
// UTF-16, the encoding of everything the system stores: the log, registry
// strings, ID3 frames, skins, language files and text files with a byte-order mark.
namespace platform {

// UTF-16 code units of the text; a character above U+FFFF becomes a surrogate
// pair, and a surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::u16string to_utf16(const std::wstring& text);

// The one or two units of a single character, as to_utf16 makes them; the count.
int to_utf16_units(char32_t c, char16_t out[2]);

// Code points of UTF-16 units; a surrogate pair becomes one character and a lone
// surrogate becomes U+FFFD.
std::wstring from_utf16(const char16_t* units, std::size_t count);
inline std::wstring from_utf16(const std::u16string& units) {
    return from_utf16(units.data(), units.size());
}

// UTF-16LE bytes (without byte-order mark); a trailing odd byte is ignored.
std::wstring utf16le_to_wide(const std::uint8_t* bytes, std::size_t size);
std::string wide_to_utf16le(const std::wstring& text);

// The strict reading of UTF-16LE bytes, for data that must be exactly text:
// false at an odd size or a lone surrogate.
[[nodiscard]] bool decode_utf16le(const std::string& bytes, std::wstring* out);

// Number of UTF-16 units the text takes.
std::size_t utf16_length(const std::wstring& text);

}  // namespace platform
