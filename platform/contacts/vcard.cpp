#include "platform/contacts/vcard.h"

#include <iconv.h>

#include <cctype>

#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace platform {

namespace {

std::string upper_ascii(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && upper_ascii(text.substr(0, prefix.size())) == prefix;
}

struct ContentLine {
    std::string name;                 // upper case, group removed
    std::vector<std::string> params;  // as written, upper case
    std::string value;
};

// The head of name;param;param:value, where a quoted parameter value may hold
// ':' and ';': the place of the ':' that ends it, with the name and the
// parameters (as written, upper case) before it; npos when there is none.
size_t split_head(const std::string& line, std::string* name, std::vector<std::string>* params) {
    bool quoted = false;
    size_t colon = std::string::npos;
    std::vector<size_t> semicolons;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            semicolons.push_back(i);
        } else if (!quoted && c == ':') {
            colon = i;
            break;
        }
    }
    params->clear();
    if (colon == std::string::npos)
        return colon;
    *name = line.substr(0, semicolons.empty() ? colon : semicolons.front());
    for (size_t i = 0; i < semicolons.size(); ++i) {
        const size_t begin = semicolons[i] + 1;
        const size_t end = i + 1 < semicolons.size() ? semicolons[i + 1] : colon;
        params->push_back(upper_ascii(line.substr(begin, end - begin)));
    }
    return colon;
}

// The line's name (its group removed), parameters and value; false for a line
// without a name or a ':'.
bool split_content_line(const std::string& line, ContentLine* out) {
    std::string name;
    const size_t colon = split_head(line, &name, &out->params);
    if (colon == std::string::npos || colon == 0)
        return false;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(0, dot + 1);
    out->name = upper_ascii(name);
    out->value = line.substr(colon + 1);
    return true;
}

// Whether the parameters name the quoted-printable encoding: a whole
// parameter "ENCODING=QUOTED-PRINTABLE", or 2.1's bare "QUOTED-PRINTABLE".
bool names_quoted_printable(const std::vector<std::string>& params) {
    for (const std::string& param : params) {
        if (param == "ENCODING=QUOTED-PRINTABLE" || param == "QUOTED-PRINTABLE")
            return true;
    }
    return false;
}

// Where the search for a logical line's ':' stands. A line only grows at its
// end while it is unfolded, so the search goes on where it stopped instead of
// starting again after every folded piece (which made a long line without a
// ':' cost the square of its length); once the ':' is found, the head and so
// the answer no longer change.
struct HeadSearch {
    size_t scanned = 0;
    bool quoted = false;
    bool found = false;
    bool quoted_printable = false;
};

// Whether the line, as far as it is unfolded, names quoted-printable.
bool is_quoted_printable_line(const std::string& line, HeadSearch* search) {
    for (; !search->found && search->scanned < line.size(); ++search->scanned) {
        const char c = line[search->scanned];
        if (c == '"') {
            search->quoted = !search->quoted;
        } else if (!search->quoted && c == ':') {
            search->found = true;
            std::string name;
            std::vector<std::string> params;
            split_head(line, &name, &params);
            search->quoted_printable = names_quoted_printable(params);
        }
    }
    return search->found && search->quoted_printable;
}

// The logical lines: a line that starts with a blank or a tab continues the
// one before it, without that first character; a quoted-printable line that
// ends in '=' (a soft line break) goes on with the whole next line.
std::vector<std::string> unfolded_lines(const std::string& text) {
    std::vector<std::string> lines;
    bool soft_break = false;
    HeadSearch search;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (soft_break) {
            lines.back().pop_back();
            lines.back() += line;
        } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back().append(line, 1, std::string::npos);
        } else {
            lines.push_back(std::move(line));
            search = HeadSearch();
        }
        soft_break = !lines.empty() && !lines.back().empty() && lines.back().back() == '=' &&
                     is_quoted_printable_line(lines.back(), &search);
        start = end + 1;
    }
    return lines;
}

// The UTF-8 text, with its escapes (\n \, \; \\) undone.
std::wstring unescaped(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return from_utf8(out);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of a quoted-printable value: "=XX" is the byte XX; an '=' that
// starts no byte stays as it is, but for a last one (a soft break at the end).
std::string quoted_printable_decoded(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && hex_value(value[i + 1]) >= 0 &&
            hex_value(value[i + 2]) >= 0) {
            out += char(hex_value(value[i + 1]) * 16 + hex_value(value[i + 2]));
            i += 2;
        } else if (!(value[i] == '=' && i + 1 == value.size())) {
            out += value[i];
        }
    }
    return out;
}

std::string latin1_to_utf8(const std::string& bytes) {
    std::string out;
    for (char c : bytes) append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

// UTF-8 when the bytes are that, else ISO-8859-1, whose every byte is a
// character: old phones wrote their own character set without naming it.
std::string guessed_utf8(const std::string& bytes) {
    std::wstring ignored;
    return decode_utf8(bytes, &ignored) ? bytes : latin1_to_utf8(bytes);
}

// The bytes in the named character set as UTF-8; a set the host does not know,
// or bytes not valid in it, as guessed_utf8 reads them.
std::string charset_to_utf8(const std::string& bytes, const std::string& charset) {
    if (charset.empty() || charset == "UTF-8" || charset == "UTF8" || bytes.empty())
        return guessed_utf8(bytes);
    if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "US-ASCII")
        return latin1_to_utf8(bytes);
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return guessed_utf8(bytes);
    // One byte in is at most one character out: four bytes of UTF-8.
    std::string out(bytes.size() * 4 + 4, '\0');
    std::string in = bytes;
    char* in_next = in.data();
    size_t in_left = in.size();
    char* out_next = out.data();
    size_t out_left = out.size();
    const size_t done = iconv(converter, &in_next, &in_left, &out_next, &out_left);
    iconv_close(converter);
    if (done == size_t(-1) || in_left != 0)
        return guessed_utf8(bytes);
    out.resize(out.size() - out_left);
    return out;
}

// A parameter's value ("CHARSET=UTF-8" gives "UTF-8" for "CHARSET"), without
// quotes; empty when the parameter is missing.
std::string param_value(const std::vector<std::string>& params, const std::string& name) {
    for (const std::string& param : params) {
        if (param.compare(0, name.size() + 1, name + "=") != 0)
            continue;
        std::string value = param.substr(name.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::string();
}

// The value as UTF-8 text: quoted-printable decoded and its character set
// converted as 2.1 writes them; escapes are left for the caller.
std::string value_text(const ContentLine& line) {
    const std::string bytes =
        names_quoted_printable(line.params) ? quoted_printable_decoded(line.value) : line.value;
    return charset_to_utf8(bytes, param_value(line.params, "CHARSET"));
}

// The N property's components (family;given;additional;prefix;suffix) as
// "prefix given additional family suffix", blanks only between what is there.
std::wstring name_from_components(const std::string& value) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back() += value[i];
            parts.back() += value[++i];
        } else if (value[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    parts.resize(5);
    std::wstring name;
    for (int index : {3, 1, 2, 0, 4}) {
        std::wstring part = unescaped(parts[size_t(index)]);
        if (part.empty())
            continue;
        if (!name.empty())
            name += L' ';
        name += part;
    }
    return name;
}

bool is_base64_param(const std::string& param) {
    return param == "ENCODING=B" || param == "ENCODING=BASE64" || param == "BASE64";
}

std::string without_blanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

// PHOTO's bytes as base64: inline ("ENCODING=b", 2.1's "BASE64") or a data
// address ("data:image/jpeg;base64,..."). Other addresses are not fetched.
std::string photo_base64(const ContentLine& line) {
    for (const std::string& param : line.params) {
        if (is_base64_param(param))
            return without_blanks(line.value);
    }
    if (starts_with_ignoring_case(line.value, "DATA:")) {
        const size_t comma = line.value.find(',');
        if (comma == std::string::npos)
            return std::string();
        const std::string media = upper_ascii(line.value.substr(0, comma));
        if (media.size() < 7 || media.compare(media.size() - 7, 7, ";BASE64") != 0)
            return std::string();
        return without_blanks(line.value.substr(comma + 1));
    }
    return std::string();
}

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

std::vector<VCardContact> parse_vcards(const std::string& text) {
    std::vector<VCardContact> contacts;
    bool inside = false;
    std::wstring structured_name;
    for (const std::string& raw : unfolded_lines(text)) {
        ContentLine line;
        if (!split_content_line(raw, &line))
            continue;
        if (line.name == "BEGIN" && upper_ascii(line.value) == "VCARD") {
            contacts.emplace_back();
            structured_name.clear();
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        VCardContact& contact = contacts.back();
        if (line.name == "END") {
            if (contact.name.empty())
                contact.name = structured_name;
            inside = false;
        } else if (line.name == "FN") {
            contact.name = unescaped(value_text(line));
        } else if (line.name == "N") {
            structured_name = name_from_components(value_text(line));
        } else if (line.name == "TEL") {
            contact.phones.push_back(unescaped(value_text(line)));
        } else if (line.name == "PHOTO" && contact.photo.empty()) {
            contact.photo = photo_base64(line);
        }
    }
    if (inside && contacts.back().name.empty())
        contacts.back().name = structured_name;
    return contacts;
}

std::string phone_digits(const std::wstring& number) {
    std::wstring text = number;
    if (lower_case(text.substr(0, 4)) == L"tel:") {
        text.erase(0, 4);
        text = text.substr(0, text.find(L';'));
    }
    std::string digits;
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9')
            digits += char(c);
    }
    return digits;
}

std::size_t base64_decoded_size(const std::string& base64) {
    size_t n = base64.size();
    while (n > 0 && base64[n - 1] == '=') --n;
    if (n % 4 == 1)
        return 0;
    return n / 4 * 3 + (n % 4 == 0 ? 0 : n % 4 - 1);
}

bool decode_base64(const std::string& base64, std::vector<std::uint8_t>* out) {
    out->clear();
    size_t n = base64.size();
    while (n > 0 && base64[n - 1] == '=') --n;
    if (n % 4 == 1 || base64.size() - n > 2)
        return false;
    out->reserve(base64_decoded_size(base64));
    std::uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        const int value = base64_value(base64[i]);
        if (value < 0) {
            out->clear();
            return false;
        }
        bits = (bits << 6) | std::uint32_t(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out->push_back(std::uint8_t(bits >> count));
        }
    }
    return true;
}

}  // namespace platform
