#include "platform/registry/registry_text.h"

#include <cstdio>

#include "platform/text/text_case.h"
#include "platform/text/utf16.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

const wchar_t* const kRootNames[4] = {L"HKEY_CLASSES_ROOT", L"HKEY_LOCAL_MACHINE", L"HKEY_USERS",
                                      L"HKEY_CURRENT_USER"};

// ---- writing the text form ----

bool needs_escape(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF) || c == 0x2028 ||
           c == 0x2029 || c == 0xFEFF || c > 0x10FFFF;
}

void append_escape(std::string& out, char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(c));
    out += buffer;
}

// A text in double quotes: \\, \" and \u{HEX} escapes.
void append_quoted(std::string& out, const std::wstring& text) {
    out += '"';
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (c == U'\\' || c == U'"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (needs_escape(c)) {
            append_escape(out, c);
        } else {
            append_utf8(out, c);
        }
    }
    out += '"';
}

// A key component: "\" separates, so the only escapes are \u{HEX}; a component that
// begins with "u{" has its "u" escaped so that it cannot be read as one.
void append_component(std::string& out, const std::wstring& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<char32_t>(name[i]);
        if (needs_escape(c) || c == U'\\' ||
            (i == 0 && c == U'u' && name.size() > 1 && name[1] == L'{'))
            append_escape(out, c);
        else
            append_utf8(out, c);
    }
}

// The UTF-16LE data as code points when it is a plain terminated text: an even
// size, one zero unit at the end and none before, surrogates in pairs.
bool plain_text(const std::string& data, std::wstring* text) {
    size_t size = data.size();
    if (size < 2 || data[size - 2] != 0 || data[size - 1] != 0)
        return false;
    return decode_utf16le(data.substr(0, size - 2), text) &&
           text->find(L'\0') == std::wstring::npos;
}

std::string text_to_data(const std::wstring& text) {
    return wide_to_utf16le(text) + std::string(2, '\0');
}

void append_value(std::string& out, const RegistryValue& value) {
    char buffer[32];
    std::wstring text;
    if (value.type == registry_type_string && plain_text(value.data, &text)) {
        append_quoted(out, text);
    } else if (value.type == registry_type_dword && value.data.size() == 4) {
        unsigned v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(value.data[i]);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", v);
        out += buffer;
    } else {
        std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
        out += buffer;
        for (size_t i = 0; i < value.data.size(); ++i) {
            std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x",
                          static_cast<unsigned char>(value.data[i]));
            out += buffer;
        }
    }
}

const char kHeader[] =
    "; Vellomir registry. Each [key] line names a key by its full path; the lines\n"
    "; after it are the key's values: \"name\"=value, or @=value for the default value.\n"
    "; A value is \"text\" (a string), dword:0000002a (a 32-bit number in hex) or\n"
    "; hex(N):aa,bb (raw bytes of type N). In texts and names in double quotes \\\\ is\n"
    "; a backslash and \\\" a double quote; there and in key names \\u{HEX} is any\n"
    "; character. Lines starting with ; are comments.\n";

void append_key(std::string& out, const std::string& path, const RegistryKey& key, bool is_root) {
    if (!is_root || !key.values.empty()) {
        out += '\n';
        out += '[';
        out += path;
        out += "]\n";
        for (const auto& entry : key.values) {
            if (entry.second.name.empty())
                out += '@';
            else
                append_quoted(out, entry.second.name);
            out += '=';
            append_value(out, entry.second.value);
            out += '\n';
        }
    }
    for (const auto& entry : key.children) {
        std::string sub = path;
        sub += '\\';
        append_component(sub, entry.second->name);
        append_key(out, sub, *entry.second, false);
    }
}

// ---- reading the text form ----

bool is_hex(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

unsigned hex_value(wchar_t c) {
    if (c <= L'9')
        return c - L'0';
    if (c >= L'a')
        return c - L'a' + 10;
    return c - L'A' + 10;
}

// Reads "\u{HEX}" at position i (which holds the backslash); advances past it.
bool read_escape(const std::wstring& line, size_t& i, wchar_t* out) {
    if (i + 3 >= line.size() || line[i + 1] != L'u' || line[i + 2] != L'{')
        return false;
    size_t j = i + 3;
    unsigned long v = 0;
    size_t digits = 0;
    while (j < line.size() && is_hex(line[j]) && digits < 6) {
        v = v * 16 + hex_value(line[j]);
        ++j;
        ++digits;
    }
    if (digits == 0 || j >= line.size() || line[j] != L'}' || v > 0x10FFFF)
        return false;
    *out = static_cast<wchar_t>(v);
    i = j + 1;
    return true;
}

// A double-quoted text starting at i; advances past the closing quote.
bool read_quoted(const std::wstring& line, size_t& i, std::wstring* out, std::string* why) {
    out->clear();
    if (i >= line.size() || line[i] != L'"') {
        *why = "a double quote was expected";
        return false;
    }
    ++i;
    while (i < line.size()) {
        wchar_t c = line[i];
        if (c == L'"') {
            ++i;
            return true;
        }
        if (c == L'\\') {
            if (i + 1 < line.size() && (line[i + 1] == L'\\' || line[i + 1] == L'"')) {
                *out += line[i + 1];
                i += 2;
                continue;
            }
            wchar_t escaped;
            if (!read_escape(line, i, &escaped)) {
                *why = "a bad escape in a text";
                return false;
            }
            *out += escaped;
            continue;
        }
        *out += c;
        ++i;
    }
    *why = "a text has no closing double quote";
    return false;
}

bool read_hex_number(const std::wstring& s, unsigned long* out) {
    if (s.empty() || s.size() > 8)
        return false;
    unsigned long v = 0;
    for (wchar_t c : s) {
        if (!is_hex(c))
            return false;
        v = v * 16 + hex_value(c);
    }
    *out = v;
    return true;
}

bool read_value(const std::wstring& text, RegistryValue* value, std::string* why) {
    if (!text.empty() && text[0] == L'"') {
        size_t i = 0;
        std::wstring s;
        if (!read_quoted(text, i, &s, why))
            return false;
        if (i != text.size()) {
            *why = "text after the closing double quote";
            return false;
        }
        value->type = registry_type_string;
        value->data = text_to_data(s);
        return true;
    }
    if (text.compare(0, 6, L"dword:") == 0) {
        unsigned long v;
        if (!read_hex_number(text.substr(6), &v)) {
            *why = "a dword needs 1 to 8 hex digits";
            return false;
        }
        value->type = registry_type_dword;
        value->data.clear();
        for (int k = 0; k < 4; ++k) value->data += static_cast<char>((v >> (8 * k)) & 0xFF);
        return true;
    }
    if (text.compare(0, 4, L"hex(") == 0) {
        size_t close = text.find(L"):", 4);
        unsigned long type;
        if (close == std::wstring::npos || !read_hex_number(text.substr(4, close - 4), &type)) {
            *why = "hex values are written hex(TYPE):bytes";
            return false;
        }
        std::string data;
        size_t i = close + 2;
        while (i < text.size()) {
            if (i + 2 > text.size() || !is_hex(text[i]) || !is_hex(text[i + 1])) {
                *why = "hex bytes are two hex digits each, separated by commas";
                return false;
            }
            data += static_cast<char>(hex_value(text[i]) * 16 + hex_value(text[i + 1]));
            i += 2;
            if (i < text.size()) {
                if (text[i] != L',' || i + 1 == text.size()) {
                    *why = "hex bytes are two hex digits each, separated by commas";
                    return false;
                }
                ++i;
            }
        }
        value->type = static_cast<std::uint32_t>(type);
        value->data = data;
        return true;
    }
    *why = "a value is \"text\", dword:hex or hex(type):bytes";
    return false;
}

// "[ROOT\a\b]": the root and the components; false with a reason otherwise.
bool read_key_line(const std::wstring& line, int* root, std::vector<std::wstring>* parts,
                   std::string* why) {
    size_t close = line.rfind(L']');
    if (close == std::wstring::npos || close != line.size() - 1) {
        *why = "a key line ends with ]";
        return false;
    }
    std::wstring path = line.substr(1, close - 1);
    parts->clear();
    std::wstring current;
    bool first = true;
    std::wstring root_name;
    auto finish = [&]() -> bool {
        if (first) {
            root_name = current;
            first = false;
        } else {
            if (current.empty()) {
                *why = "a key path has an empty name";
                return false;
            }
            if (utf16_length(current) > registry_max_name_units) {
                *why = "a key name is longer than 255 characters";
                return false;
            }
            if (parts->size() == registry_max_depth) {
                *why = "a key path is deeper than 512 keys";
                return false;
            }
            parts->push_back(current);
        }
        current.clear();
        return true;
    };
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == L'\\') {
            wchar_t escaped;
            size_t j = i;
            if (i + 2 < path.size() && path[i + 1] == L'u' && path[i + 2] == L'{' &&
                read_escape(path, j, &escaped)) {
                current += escaped;
                i = j;
                continue;
            }
            if (!finish())
                return false;
            ++i;
            continue;
        }
        current += path[i++];
    }
    if (!finish())
        return false;
    for (int r = 0; r < 4; ++r) {
        if (fold_case(root_name) == fold_case(kRootNames[r])) {
            *root = r;
            return true;
        }
    }
    *why =
        "a key path starts with HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS or "
        "HKEY_CURRENT_USER";
    return false;
}

std::wstring trim(const std::wstring& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == L' ' || s[b] == L'\t' || s[b] == L'\r')) ++b;
    while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t' || s[e - 1] == L'\r')) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string format_registry(const RegistryRoots& roots) {
    std::string text = kHeader;
    for (int r = 0; r < 4; ++r) {
        std::string name;
        append_component(name, kRootNames[r]);
        append_key(text, name, *roots[r], true);
    }
    return text;
}

void parse_registry(const std::string& bytes, RegistryRoots* roots,
                    std::vector<std::string>* problems) {
    *roots = empty_registry();
    RegistryKey* current = nullptr;
    size_t start = 0;
    int number = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    auto report = [&](const std::string& why) {
        problems->push_back(std::string(registry_file_name) + " line " + std::to_string(number) +
                            ": " + why);
    };
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        ++number;
        std::wstring raw;
        bool valid = decode_utf8(bytes.substr(start, end - start), &raw);
        start = end + 1;
        if (!valid) {
            report("not UTF-8 text");
            continue;
        }
        std::wstring line = trim(raw);
        if (line.empty() || line[0] == L';' || line[0] == L'#')
            continue;
        std::string why;
        if (line[0] == L'[') {
            int root;
            std::vector<std::wstring> parts;
            current = nullptr;
            if (!read_key_line(line, &root, &parts, &why)) {
                report(why);
                continue;
            }
            current = (*roots)[root].get();
            for (const auto& p : parts) current = current->child(p, true);
            continue;
        }
        std::wstring name;
        size_t i = 0;
        if (line[0] == L'@') {
            i = 1;
        } else if (!read_quoted(line, i, &name, &why)) {
            report(why);
            continue;
        }
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= line.size() || line[i] != L'=') {
            report("a value line is \"name\"=value or @=value");
            continue;
        }
        RegistryValue value;
        if (!read_value(trim(line.substr(i + 1)), &value, &why)) {
            report(why);
            continue;
        }
        if (!current) {
            report("a value that belongs to no key");
            continue;
        }
        std::wstring folded = fold_case(name);
        if (current->values.count(folded))
            report("the value is given twice; the later one holds");
        // The later line holds, spelling and all.
        current->values[folded] = RegistryKey::Named{name, value};
    }
}

}  // namespace platform
