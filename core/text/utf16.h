#pragma once

#include <string>

#include "core/base/types.h"

// The one codec between the system's text (std::wstring of code points) and
// UTF-16, the encoding of everything the system stores: the log, registry
// strings, ID3 frames, skins, language files and text files with a byte-order mark.
namespace os {

// UTF-16 code units of the text; a character above U+FFFF becomes a surrogate pair.
std::u16string to_utf16(const std::wstring& text);

// Code points of UTF-16 units; a surrogate pair becomes one character and a lone
// surrogate becomes U+FFFD.
std::wstring from_utf16(const char16_t* units, size_t count);
inline std::wstring from_utf16(const std::u16string& units) {
    return from_utf16(units.data(), units.size());
}

// UTF-16LE bytes (without byte-order mark); a trailing odd byte is ignored.
std::wstring utf16le_to_wide(const u8* bytes, size_t size);
std::string wide_to_utf16le(const std::wstring& text);

// Number of UTF-16 units the text takes.
size_t utf16_length(const std::wstring& text);

}  // namespace os
