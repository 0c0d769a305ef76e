#include "core/text/text.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "core/text/utf16.h"
#include "platform/text/text_case.h"

namespace {

// Prints into a fixed buffer; the text never overflows it.
template <size_t N, typename... Args>
std::string print(const char* format, Args... args) {
    char buffer[N];
    int n = std::snprintf(buffer, N, format, args...);
    if (n < 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(n) < N ? static_cast<size_t>(n) : N - 1);
}

void widen_into(std::wstring& s, const std::string& narrow) {
    for (char c : narrow) s += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

void write_range(LogStream& log, const std::wstring& text) {
    log.write(text.data(), text.data() + text.size());
}

template <typename T>
LogStream& write_number(LogStream& log, T value) {
    std::wstring text;
    text << value;
    write_range(log, text);
    return log;
}

}  // namespace

std::wstring& operator<<(std::wstring& s, int value) {
    widen_into(s, print<36>("%d", value));
    return s;
}
std::wstring& operator<<(std::wstring& s, unsigned value) {
    widen_into(s, print<36>("%u", value));
    return s;
}
std::wstring& operator<<(std::wstring& s, long value) {
    widen_into(s, print<68>("%ld", value));
    return s;
}
std::wstring& operator<<(std::wstring& s, unsigned long value) {
    widen_into(s, print<68>("%lu", value));
    return s;
}
std::wstring& operator<<(std::wstring& s, long long value) {
    widen_into(s, print<68>("%lld", value));
    return s;
}
std::wstring& operator<<(std::wstring& s, unsigned long long value) {
    widen_into(s, print<68>("%llu", value));
    return s;
}
std::wstring& operator<<(std::wstring& s, wchar_t c) {
    s += c;
    return s;
}
std::wstring& operator<<(std::wstring& s, char c) {
    s += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return s;
}
std::wstring& operator<<(std::wstring& s, const wchar_t* text) {
    if (text)
        s += text;
    return s;
}
std::wstring& operator<<(std::wstring& s, const char* text) {
    if (text)
        for (; *text; ++text) s += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return s;
}
std::wstring& operator<<(std::wstring& s, const std::wstring& text) {
    s += text;
    return s;
}

LogStream& operator<<(LogStream& log, const wchar_t* text) {
    if (text)
        log.write(text, text + std::wcslen(text));
    return log;
}
LogStream& operator<<(LogStream& log, const char* text) {
    std::wstring wide;
    wide << text;
    write_range(log, wide);
    return log;
}
LogStream& operator<<(LogStream& log, const std::wstring& text) {
    write_range(log, text);
    return log;
}
LogStream& operator<<(LogStream& log, int value) {
    return write_number(log, value);
}
LogStream& operator<<(LogStream& log, unsigned value) {
    return write_number(log, value);
}
LogStream& operator<<(LogStream& log, long value) {
    return write_number(log, value);
}
LogStream& operator<<(LogStream& log, unsigned long value) {
    return write_number(log, value);
}
LogStream& operator<<(LogStream& log, long long value) {
    return write_number(log, value);
}
LogStream& operator<<(LogStream& log, unsigned long long value) {
    return write_number(log, value);
}
LogStream& operator<<(LogStream& log, wchar_t c) {
    log.write(&c, &c + 1);
    return log;
}
LogStream& operator<<(LogStream& log, char c) {
    wchar_t wc = static_cast<wchar_t>(static_cast<unsigned char>(c));
    log.write(&wc, &wc + 1);
    return log;
}
LogStream& operator<<(LogStream& log, double value) {
    std::wstring text;
    widen_into(text, os::format_double(value));
    write_range(log, text);
    return log;
}
LogStream& operator<<(LogStream& log, bool value) {
    return log << os::bool_name(value);
}

std::string& operator<<(std::string& s, int value) {
    s += os::format_int(value);
    return s;
}
std::string& operator<<(std::string& s, const char* text) {
    if (text)
        s += text;
    return s;
}

double clamp(double x, double lo, double hi) {
    if (x < lo)
        return lo;
    if (x > hi)
        return hi;
    return x;
}

namespace os {

std::string format_int(int value) {
    return print<36>("%d", value);
}
std::string format_long(long value) {
    return print<68>("%ld", value);
}

std::string format_double(double value) {
    constexpr size_t kSize = 120;
    char buffer[kSize];
    int n = std::snprintf(buffer, kSize, "%f", value);
    if (n < 0 || static_cast<size_t>(n) >= kSize)
        n = std::snprintf(buffer, kSize, "%e", value);
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

bool format_pair(std::string& out, int first, int second) {
    out << first << " " << second;
    return true;
}

const char* bool_name(bool value) {
    // Searched from the top for the first row with the value, as the settings
    // vocabulary lists them; so true is "true" and false is "false".
    struct Row {
        u8 value;
        const char* name;
    };
    static const Row rows[] = {{1, "true"},  {0, "false"}, {1, "True"}, {0, "False"}, {1, "TRUE"},
                               {0, "FALSE"}, {1, "1"},     {0, "0"},    {0, nullptr}};
    for (const Row* row = rows; row->name; ++row)
        if (row->value == (value ? 1 : 0))
            return row->name;
    return "";
}

bool wide_chars_to_narrow(const wchar_t* s, u32 n, std::string& out) {
    std::string converted(n, '\0');
    for (u32 i = 0; i < n; ++i) {
        auto c = static_cast<unsigned long>(s[i]);
        if (c > 0xFF)
            return false;
        converted[i] = static_cast<char>(c);
    }
    out = std::move(converted);
    return true;
}

bool narrow_chars_to_wide(const char* s, u32 n, std::wstring& out) {
    std::wstring converted(n, L'\0');
    for (u32 i = 0; i < n; ++i)
        converted[i] = static_cast<wchar_t>(static_cast<unsigned char>(s[i]));
    out = std::move(converted);
    return true;
}

const wchar_t* wide_to_narrow(std::string& out, const wchar_t* begin, const wchar_t* end) {
    return wide_chars_to_narrow(begin, static_cast<u32>(end - begin), out) ? end : nullptr;
}

const char* narrow_to_wide(std::wstring& out, const char* begin, const char* end) {
    narrow_chars_to_wide(begin, static_cast<u32>(end - begin), out);
    return end;
}

bool to_wide(const std::string& text, std::wstring* out) {
    return narrow_to_wide(*out, text.data(), text.data() + text.size()) != nullptr;
}

const wchar_t* to_wstring(std::wstring& out, const wchar_t* begin, const wchar_t* end) {
    out.assign(begin, end);
    return end;
}

const char* to_string(std::string& out, const char* begin, const char* end) {
    out.assign(begin, end);
    return end;
}

bool is_space(wchar_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}
bool is_digit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

const wchar_t* skip_spaces(const wchar_t* begin, const wchar_t* end) {
    while (begin != end && is_space(*begin)) ++begin;
    return begin;
}

const wchar_t* parse_int(const wchar_t* begin, const wchar_t* end, int& out) {
    if (begin == end)
        return nullptr;
    const wchar_t* p = skip_spaces(begin, end);
    if (p == end)
        return nullptr;
    bool negative = false;
    if (*p == L'-' || *p == L'+') {
        negative = *p == L'-';
        if (++p == end)
            return nullptr;
    }
    // Accumulate the magnitude in 64 bits and saturate at the 32-bit range.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    const wchar_t* digits = p;
    for (; p != end && is_digit(*p); ++p) {
        value = value * 10 + (*p - L'0');
        if (value > limit)
            value = limit;
    }
    out = static_cast<int>(negative ? -value : value);
    return p == digits ? nullptr : p;
}

bool to_int(int& out, const wchar_t* begin, const wchar_t* end) {
    return parse_int(begin, end, out) != nullptr;
}

bool parse_int_text(const std::wstring& text, int& out) {
    return to_int(out, text.data(), text.data() + text.size());
}

bool starts_with(const std::wstring& s, const std::wstring& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool strip_prefix(const std::wstring& s, const std::wstring& prefix, std::wstring* rest) {
    if (!starts_with(s, prefix))
        return false;
    *rest = s.substr(prefix.size());
    return true;
}

std::wstring append_char(const std::wstring& s, wchar_t c) {
    return s + c;
}

bool split_once(const std::wstring& s, const std::wstring& separator, std::wstring* before,
                std::wstring* after) {
    size_t at = s.find(separator);
    if (at == std::wstring::npos)
        return false;
    *before = s.substr(0, at);
    *after = s.substr(at + separator.size());
    return true;
}

std::wstring replace_all(const std::wstring& s, const std::wstring& what,
                         const std::wstring& with) {
    std::wstring result = s;
    if (what.empty())
        return result;
    for (size_t at = result.find(what); at != std::wstring::npos;
         at = result.find(what, at + with.size())) {
        result.replace(at, what.size(), with);
    }
    return result;
}

std::wstring to_lower(const std::wstring& s) {
    return platform::lower_case(s);
}

std::wstring to_upper(const std::wstring& s) {
    return platform::upper_case(s);
}

bool read_text(SeekableInputStream& in, std::string* narrow, std::wstring* wide, u32 max_bytes) {
    // Counted in 64 bits: a position past the end or a huge limit gives nothing to
    // read, never a negative count.
    u64 size = in.size();
    u64 position = in.tell();
    u64 left = size > position ? size - position : 0;
    u64 count = left < max_bytes ? left : max_bytes;

    auto read_exact = [&in](std::vector<u8>& bytes, u64 n) {
        bytes.resize(static_cast<size_t>(n));
        return n == 0 || in.read(bytes.data(), static_cast<u32>(n)) == n;
    };
    std::vector<u8> bytes;
    if (count < 2 || count % 2 == 1) {
        if (read_exact(bytes, count) && narrow)
            narrow->assign(bytes.begin(), bytes.end());
        return false;
    }
    u8 mark[2];
    if (in.read(mark, 2) != 2)
        return false;
    if (mark[0] == 0xFF && mark[1] == 0xFE) {
        if (read_exact(bytes, count - 2) && wide)
            *wide = utf16le_to_wide(bytes.data(), bytes.size());
        return true;
    }
    if (read_exact(bytes, count - 2) && narrow) {
        narrow->assign(reinterpret_cast<const char*>(mark), 2);
        narrow->append(bytes.begin(), bytes.end());
    }
    return false;
}

std::wstring read_text_wide(SeekableInputStream& in, u32 max_bytes) {
    std::string narrow;
    std::wstring wide;
    if (!read_text(in, &narrow, &wide, max_bytes)) {
        narrow_chars_to_wide(narrow.data(), static_cast<u32>(narrow.size()), wide);
    }
    return wide;
}

}  // namespace os
