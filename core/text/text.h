#pragma once

#include <string>
#include <utility>

#include "core/base/types.h"
#include "core/files/streams.h"

// Text building: a wide string is the builder. Each operator appends to the
// string (or writes one range to the log stream) and returns it, so calls chain:
//   std::wstring name; name << L"Record " << 5 << L".mp3";
//   os::log() << "Document::stop " << seconds << "\n";
// Integers print in decimal; a single wchar_t or char appends that character.
std::wstring& operator<<(std::wstring& s, int value);
std::wstring& operator<<(std::wstring& s, unsigned value);
std::wstring& operator<<(std::wstring& s, long value);
std::wstring& operator<<(std::wstring& s, unsigned long value);
std::wstring& operator<<(std::wstring& s, long long value);
std::wstring& operator<<(std::wstring& s, unsigned long long value);
std::wstring& operator<<(std::wstring& s, wchar_t c);
std::wstring& operator<<(std::wstring& s, char c);
std::wstring& operator<<(std::wstring& s, const wchar_t* text);
// Widened byte per character.
std::wstring& operator<<(std::wstring& s, const char* text);
std::wstring& operator<<(std::wstring& s, const std::wstring& text);

// The same on a temporary, so that `std::wstring() << L"x" << 5` builds a value.
template <typename T>
std::wstring&& operator<<(std::wstring&& s, const T& value) {
    s << value;
    return std::move(s);
}

LogStream& operator<<(LogStream& log, const wchar_t* text);
LogStream& operator<<(LogStream& log, const char* text);
LogStream& operator<<(LogStream& log, const std::wstring& text);
LogStream& operator<<(LogStream& log, int value);
LogStream& operator<<(LogStream& log, unsigned value);
LogStream& operator<<(LogStream& log, long value);
LogStream& operator<<(LogStream& log, unsigned long value);
LogStream& operator<<(LogStream& log, long long value);
LogStream& operator<<(LogStream& log, unsigned long long value);
LogStream& operator<<(LogStream& log, wchar_t c);
LogStream& operator<<(LogStream& log, char c);
// "%f": six decimals.
LogStream& operator<<(LogStream& log, double value);
// "true" or "false".
LogStream& operator<<(LogStream& log, bool value);

// Narrow text building, for number pairs.
std::string& operator<<(std::string& s, int value);
std::string& operator<<(std::string& s, const char* text);

// lo when x < lo, else hi when x > hi, else x.
double clamp(double x, double lo, double hi);

namespace os {

// Number texts: "%d", "%ld" and "%f" (six decimals; a value too large for the
// fixed buffer prints in exponent form).
std::string format_int(int value);
std::string format_long(long value);
std::string format_double(double value);
// Appends the first number, a blank and the second number; true.
bool format_pair(std::string& out, int first, int second);
// "true" or "false".
const char* bool_name(bool value);

// The narrow text of the system is Latin-1: a character above U+00FF cannot be
// converted, so the call fails (false) and leaves out unchanged. n = 0 gives "".
[[nodiscard]] bool wide_chars_to_narrow(const wchar_t* s, u32 n, std::string& out);
// Every byte becomes one character (Latin-1); always true.
bool narrow_chars_to_wide(const char* s, u32 n, std::wstring& out);
// Range forms: return end, or null when the conversion failed.
const wchar_t* wide_to_narrow(std::string& out, const wchar_t* begin, const wchar_t* end);
const char* narrow_to_wide(std::wstring& out, const char* begin, const char* end);
[[nodiscard]] bool to_wide(const std::string& text, std::wstring* out);
// out = the range; returns end.
const wchar_t* to_wstring(std::wstring& out, const wchar_t* begin, const wchar_t* end);
const char* to_string(std::string& out, const char* begin, const char* end);

bool is_space(wchar_t c);
bool is_digit(wchar_t c);
const wchar_t* skip_spaces(const wchar_t* begin, const wchar_t* end);
// Skips white space, takes one sign and the decimal digits behind it. Returns the
// position after the last digit, or null when there was none. out is written when
// anything but white space was found and the text did not end after a sign (0 when
// no digit followed). Values beyond the 32-bit range saturate.
const wchar_t* parse_int(const wchar_t* begin, const wchar_t* end, int& out);
// At least one digit was found; characters after the digits are allowed.
[[nodiscard]] bool to_int(int& out, const wchar_t* begin, const wchar_t* end);
[[nodiscard]] bool parse_int_text(const std::wstring& text, int& out);

// Case-sensitive.
bool starts_with(const std::wstring& s, const std::wstring& prefix);
// When s begins with prefix: rest = what follows it, true; else false, rest unchanged.
[[nodiscard]] bool strip_prefix(const std::wstring& s, const std::wstring& prefix,
                                std::wstring* rest);
std::wstring append_char(const std::wstring& s, wchar_t c);
// Splits at the first separator; false and outputs unchanged when there is none.
[[nodiscard]] bool split_once(const std::wstring& s, const std::wstring& separator,
                              std::wstring* before, std::wstring* after);
// Every occurrence replaced; the search resumes behind the inserted text, and an
// empty pattern replaces nothing.
std::wstring replace_all(const std::wstring& s, const std::wstring& what, const std::wstring& with);
// Unicode case mapping, character by character (Cyrillic too).
std::wstring to_lower(const std::wstring& s);
std::wstring to_upper(const std::wstring& s);

// Reads the rest of the stream, at most max_bytes. A text that begins with the
// UTF-16LE byte-order mark FF FE goes into wide (mark removed) and the result is
// true; any other text goes into narrow as bytes and the result is false. A short
// read leaves the output unchanged; nothing left to read gives an empty narrow text.
[[nodiscard]] bool read_text(SeekableInputStream& in, std::string* narrow, std::wstring* wide,
                             u32 max_bytes);
// The same, a narrow text widened byte per character.
std::wstring read_text_wide(SeekableInputStream& in, u32 max_bytes);

}  // namespace os
