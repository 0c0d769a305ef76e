#pragma once

#include <string>

namespace platform {

// Host text (file names, environment, standard error) is UTF-8; the system's
// text is std::wstring holding code points.
std::string to_utf8(const std::wstring& text);
// Appends one code point; surrogates and values beyond U+10FFFF become U+FFFD.
void append_utf8(std::string& out, char32_t c);
// Invalid sequences become U+FFFD.
std::wstring from_utf8(const std::string& text);
// The strict reading, for text that must be exactly right: false (out holding
// what came before) at the first invalid sequence: a stray or cut-short byte,
// an over-long form, an encoded surrogate or a value beyond U+10FFFF.
[[nodiscard]] bool decode_utf8(const std::string& text, std::wstring* out);

}  // namespace platform
