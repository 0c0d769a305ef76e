#include "skin/language/dictionary.h"

#include "core/files/file.h"
#include "core/text/text.h"

namespace {

// The whole file is read, at most this much (the real file's size decides how
// much is allocated; nothing in the file can ask for more).
constexpr u32 kMaxFileBytes = 0x7FFFFFFF;

bool is_line_end(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

}  // namespace

Dictionary::Dictionary(const std::wstring& path) : path_(path) {
    parse_file(path);
}

bool Dictionary::parse_file(const std::wstring& path) {
    File file(path, FILE_READ);
    if (!file.is_open())
        return false;
    parse_text(os::read_text_wide(file, kMaxFileBytes));
    return true;
}

void Dictionary::parse_text(const std::wstring& text) {
    const wchar_t* p = text.data();
    const wchar_t* const end = p + text.size();
    while (true) {
        p = os::skip_spaces(p, end);
        if (p == end)
            return;
        const wchar_t* key_begin = p;
        while (p != end && !os::is_space(*p) && *p != L'=') ++p;
        std::wstring key(key_begin, p);

        if (p != end && *p == L'=') {
            ++p;
        } else {
            // Ended at white space: blanks up to the line's end are skipped and
            // the value starts at whatever follows, an "=" included.
            while (p != end && os::is_space(*p) && !is_line_end(*p)) ++p;
        }
        const wchar_t* value_begin = p;
        while (p != end && !is_line_end(*p)) ++p;
        if (!key.empty())
            table_[key].assign(value_begin, p);
    }
}

bool Dictionary::reload(const std::wstring& path) {
    Dictionary fresh;
    if (!fresh.parse_file(path))
        return false;
    table_.swap(fresh.table_);
    path_ = path;
    return true;
}

const std::wstring& Dictionary::translate(const std::wstring& key) const {
    auto found = table_.find(key);
    return found == table_.end() ? key : found->second;
}

const std::wstring* Dictionary::get(const std::wstring& key, const std::wstring* fallback) const {
    auto found = table_.find(key);
    return found == table_.end() ? fallback : &found->second;
}
