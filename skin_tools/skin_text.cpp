#include "skin_tools/skin_text.h"

#include "core/text/text.h"

using namespace skin_format;

namespace {

bool is_word_char(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'_' || c == L'#' || c == L'.' || c == L'-';
}

struct Token {
    enum Type { END, WORD, QUOTED, OPEN, CLOSE, EQUALS } type = END;
    std::wstring text;
    int line = 1;
};

class Parser {
  public:
    explicit Parser(const std::wstring& text) : s_(text) {}

    bool run(SkinSource* out) {
        if (!next())
            return false;
        while (token_.type != Token::END) {
            if (!expect_word(L"node"))
                return false;
            SkinSourceNode node;
            if (!name(&node.name) || !body(&node, 0))
                return false;
            out->nodes.push_back(std::move(node));
        }
        return true;
    }

    std::wstring error;

  private:
    bool fail(const std::wstring& why) {
        error = std::wstring() << L"line " << token_.line << L": " << why;
        return false;
    }

    void skip_space_and_comments() {
        for (;;) {
            while (at_ < s_.size() && os::is_space(s_[at_])) {
                if (s_[at_] == L'\n')
                    ++line_;
                ++at_;
            }
            if (at_ + 1 < s_.size() && s_[at_] == L'/' && s_[at_ + 1] == L'/') {
                while (at_ < s_.size() && s_[at_] != L'\n') ++at_;
                continue;
            }
            return;
        }
    }

    // Reads the next token into token_.
    bool next() {
        skip_space_and_comments();
        token_ = Token();
        token_.line = line_;
        if (at_ == s_.size())
            return true;
        const wchar_t c = s_[at_];
        if (c == L'{' || c == L'}' || c == L'=') {
            token_.type = c == L'{' ? Token::OPEN : c == L'}' ? Token::CLOSE : Token::EQUALS;
            ++at_;
            return true;
        }
        if (c == L'"')
            return quoted();
        if (!is_word_char(c))
            return fail(std::wstring() << L"unexpected character {" << c << L"}");
        token_.type = Token::WORD;
        while (at_ < s_.size() && is_word_char(s_[at_])) token_.text += s_[at_++];
        return true;
    }

    bool quoted() {
        token_.type = Token::QUOTED;
        ++at_;
        for (;;) {
            if (at_ == s_.size() || s_[at_] == L'\n')
                return fail(L"a string without its closing quote");
            const wchar_t c = s_[at_++];
            if (c == L'"')
                return true;
            if (c != L'\\') {
                token_.text += c;
                continue;
            }
            if (at_ == s_.size())
                return fail(L"a string without its closing quote");
            const wchar_t e = s_[at_++];
            switch (e) {
                case L'"':
                case L'\\':
                    token_.text += e;
                    break;
                case L'n':
                    token_.text += L'\n';
                    break;
                case L'r':
                    token_.text += L'\r';
                    break;
                case L't':
                    token_.text += L'\t';
                    break;
                case L'u':
                case L'U': {
                    const size_t digits = e == L'u' ? 4 : 8;
                    u32 v = 0;
                    for (size_t i = 0; i < digits; ++i) {
                        const int d = at_ < s_.size() ? hex_digit(s_[at_]) : -1;
                        if (d < 0)
                            return fail(L"a \\u escape needs its hexadecimal digits");
                        v = v * 16 + u32(d);
                        ++at_;
                    }
                    if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
                        return fail(L"an escape that is no character");
                    token_.text += wchar_t(v);
                    break;
                }
                default:
                    return fail(std::wstring() << L"unknown escape \\" << e);
            }
        }
    }

    static int hex_digit(wchar_t c) {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        return -1;
    }

    bool expect_word(const wchar_t* word) {
        if (token_.type != Token::WORD || token_.text != word)
            return fail(std::wstring() << L"expected {" << word << L"}");
        return next();
    }
    bool expect(Token::Type type, const wchar_t* what) {
        if (token_.type != type)
            return fail(std::wstring() << L"expected " << what);
        return next();
    }

    // A bare word or a quoted string.
    bool name(std::wstring* out) {
        if (token_.type != Token::WORD && token_.type != Token::QUOTED)
            return fail(L"expected a name");
        *out = token_.text;
        return next();
    }

    bool number(long long lo, long long hi, long long* out) {
        if (token_.type != Token::WORD)
            return fail(L"expected a number");
        const std::wstring& t = token_.text;
        size_t i = 0;
        const bool negative = !t.empty() && t[0] == L'-';
        if (!t.empty() && (t[0] == L'-' || t[0] == L'+'))
            ++i;
        int base = 10;
        if (t.size() > i + 1 && t[i] == L'0' && (t[i + 1] == L'x' || t[i + 1] == L'X')) {
            base = 16;
            i += 2;
        }
        if (i == t.size())
            return fail(std::wstring() << L"{" << t << L"} is not a number");
        long long v = 0;
        for (; i < t.size(); ++i) {
            const int d = hex_digit(t[i]);
            if (d < 0 || d >= base)
                return fail(std::wstring() << L"{" << t << L"} is not a number");
            v = v * base + d;
            if (v > (1LL << 33))
                return fail(std::wstring() << L"{" << t << L"} is out of range");
        }
        v = negative ? -v : v;
        if (v < lo || v > hi)
            return fail(std::wstring() << L"{" << t << L"} is out of range " << lo << L".." << hi);
        *out = v;
        return next();
    }

    bool body(SkinSourceNode* node, int depth) {
        if (depth > max_depth)
            return fail(L"nodes nest too deep");
        if (!expect(Token::OPEN, L"{"))
            return false;
        while (token_.type != Token::CLOSE) {
            if (token_.type == Token::END)
                return fail(L"a node without its closing }");
            if (token_.type == Token::WORD && token_.text == L"child") {
                if (!next())
                    return false;
                node->children.emplace_back();
                if (!body(&node->children.back(), depth + 1))
                    return false;
                continue;
            }
            SkinProperty p;
            if (!property(&p))
                return false;
            node->properties.push_back(std::move(p));
        }
        return next();
    }

    bool property(SkinProperty* p) {
        if (token_.type != Token::WORD)
            return fail(L"expected a type, or child");
        int kind = 0;
        while (kind < KIND_COUNT && token_.text != skin_kind_name(Kind(kind))) ++kind;
        if (kind == KIND_COUNT)
            return fail(std::wstring() << L"unknown type {" << token_.text << L"}");
        p->kind = Kind(kind);
        if (!next() || !name(&p->key) || !expect(Token::EQUALS, L"="))
            return false;
        long long v = 0, w = 0;
        switch (kind) {
            case INTEGERS:
                if (!number(-0x80000000LL, 0x7FFFFFFF, &v))
                    return false;
                p->number = s32(v);
                return true;
            case POINTS:
                if (!number(-0x8000, 0x7FFF, &v) || !number(-0x8000, 0x7FFF, &w))
                    return false;
                p->x = s16(v);
                p->y = s16(w);
                return true;
            case STRINGS:
            case FONTS:
                return text(&p->text);
            case PICTURES:
                if (!text(&p->text))
                    return false;
                if (token_.type == Token::WORD && token_.text != L"flag" && starts_number()) {
                    for (u16& c : p->corners) {
                        if (!number(0, 0xFFFF, &v))
                            return false;
                        c = u16(v);
                    }
                }
                if (token_.type == Token::WORD && token_.text == L"flag") {
                    if (!next() || !number(0, 0xFF, &v))
                        return false;
                    p->flag = u8(v);
                }
                return true;
            case COLORS: {
                u8* rgb[3] = {&p->red, &p->green, &p->blue};
                for (u8* c : rgb) {
                    if (!number(0, 0xFF, &v))
                        return false;
                    *c = u8(v);
                }
                return true;
            }
        }
        return true;
    }

    bool starts_number() const {
        const wchar_t c = token_.text.empty() ? 0 : token_.text[0];
        return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+';
    }

    bool text(std::wstring* out) {
        if (token_.type != Token::QUOTED)
            return fail(L"expected a quoted string");
        *out = token_.text;
        return next();
    }

    const std::wstring& s_;
    size_t at_ = 0;
    int line_ = 1;
    Token token_;
};

void quote(std::wstring& out, const std::wstring& s) {
    out += L'"';
    for (wchar_t c : s) {
        switch (c) {
            case L'"':
                out += L"\\\"";
                break;
            case L'\\':
                out += L"\\\\";
                break;
            case L'\n':
                out += L"\\n";
                break;
            case L'\r':
                out += L"\\r";
                break;
            case L'\t':
                out += L"\\t";
                break;
            default:
                if (u32(c) < 0x20 || u32(c) == 0x7F) {
                    static const wchar_t* hex = L"0123456789abcdef";
                    out += L"\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += L'"';
}

// A bare word when the name is one and cannot be read as something else.
void name(std::wstring& out, const std::wstring& s) {
    bool bare = !s.empty();
    for (wchar_t c : s) bare = bare && is_word_char(c);
    if (bare)
        out += s;
    else
        quote(out, s);
}

void node_text(std::wstring& out, const SkinSourceNode& node, int depth) {
    const std::wstring indent(size_t(4 * depth), L' ');
    for (const SkinProperty& p : node.properties) {
        out << indent << L"    " << skin_kind_name(p.kind) << L' ';
        name(out, p.key);
        out << L" = ";
        switch (p.kind) {
            case INTEGERS:
                out << p.number;
                break;
            case POINTS:
                out << int(p.x) << L' ' << int(p.y);
                break;
            case STRINGS:
            case FONTS:
                quote(out, p.text);
                break;
            case PICTURES:
                quote(out, p.text);
                for (u16 c : p.corners) out << L' ' << int(c);
                if (p.flag != 0)
                    out << L" flag " << int(p.flag);
                break;
            case COLORS:
                out << int(p.red) << L' ' << int(p.green) << L' ' << int(p.blue);
                break;
            default:
                break;
        }
        out << L'\n';
    }
    for (const SkinSourceNode& child : node.children) {
        out << indent << L"    child {\n";
        node_text(out, child, depth + 1);
        out << indent << L"    }\n";
    }
}

}  // namespace

bool parse_skin_text(const std::wstring& text, SkinSource* out, std::wstring* error) {
    SkinSource source;
    Parser parser(text);
    if (!parser.run(&source)) {
        *error = parser.error;
        return false;
    }
    *out = std::move(source);
    return true;
}

std::wstring format_skin_text(const SkinSource& source) {
    std::wstring out;
    for (size_t i = 0; i < source.nodes.size(); ++i) {
        if (i > 0)
            out += L'\n';
        out << L"node ";
        name(out, source.nodes[i].name);
        out << L" {\n";
        node_text(out, source.nodes[i], 0);
        out << L"}\n";
    }
    return out;
}
