#include "platform/registry/registry_store.h"
#include "platform/text/utf8.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/device/device_root.h"
#include "platform/device/host_folders.h"

namespace platform {

struct RegistryStore::Key {
    struct Named {
        std::wstring name;
        RegistryValue value;
    };
    std::wstring name;
    std::map<std::wstring, Named> values;
    std::map<std::wstring, std::unique_ptr<Key>> children;
};

namespace {

using Key = RegistryStore::Key;

constexpr const char* kFileName = "registry.txt";
constexpr size_t kMaxNameUnits = 255;
// Keys nest at most this deep, as on the handheld; the walks over the tree (the
// writer, the destructor) recurse once per level.
constexpr size_t kMaxDepth = 512;
// A registry of settings is a few kilobytes; a file beyond this is not read.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

const wchar_t* const kRootNames[4] = {L"HKEY_CLASSES_ROOT", L"HKEY_LOCAL_MACHINE", L"HKEY_USERS",
                                      L"HKEY_CURRENT_USER"};

int root_index(RegistryRoot root) {
    return static_cast<int>(root);
}

wchar_t fold_char(wchar_t c) {
    if (c >= L'A' && c <= L'Z')
        return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

std::wstring fold(const std::wstring& s) {
    std::wstring out(s);
    for (wchar_t& c : out) c = fold_char(c);
    return out;
}

size_t utf16_units(const std::wstring& s) {
    size_t n = 0;
    for (wchar_t c : s) n += static_cast<unsigned long>(c) > 0xFFFF ? 2 : 1;
    return n;
}

// Names hold Unicode code points only, so that the file can spell every one.
bool is_valid_name(const std::wstring& s) {
    for (wchar_t c : s)
        if (static_cast<unsigned long>(c) > 0x10FFFF)
            return false;
    return true;
}

// Components of a key path; false when one is too long or no text.
bool split_path(const std::wstring& path, std::vector<std::wstring>* out) {
    out->clear();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end > start) {
            std::wstring part = path.substr(start, end - start);
            if (utf16_units(part) > kMaxNameUnits || !is_valid_name(part))
                return false;
            if (out->size() == kMaxDepth)
                return false;
            out->push_back(part);
        }
        start = end + 1;
    }
    return true;
}

Key* child(Key* key, const std::wstring& name, bool create) {
    std::wstring folded = fold(name);
    auto it = key->children.find(folded);
    if (it != key->children.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto made = std::make_unique<Key>();
    made->name = name;
    Key* raw = made.get();
    key->children.emplace(folded, std::move(made));
    return raw;
}

// ---- text form ----

// Strict UTF-8 (no overlong forms, no surrogates); false on any bad sequence.
bool decode_utf8(const std::string& in, std::wstring* out) {
    out->clear();
    size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        char32_t c;
        int extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + static_cast<size_t>(extra) >= in.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(in[i + k]);
            if ((n & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (n & 0x3F);
        }
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        *out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return true;
}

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
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    size_t units = data.size() / 2;
    auto unit = [&](size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(data[2 * i]) |
                                     (static_cast<unsigned char>(data[2 * i + 1]) << 8));
    };
    if (unit(units - 1) != 0)
        return false;
    text->clear();
    for (size_t i = 0; i + 1 < units; ++i) {
        char32_t u = unit(i);
        if (u == 0)
            return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= units)
                return false;
            char32_t low = unit(i + 1);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            *text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        } else {
            *text += static_cast<wchar_t>(u);
        }
    }
    return true;
}

std::string text_to_data(const std::wstring& text) {
    std::string out;
    auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    unit(0);
    return out;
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

void append_key(std::string& out, const std::string& path, const Key& key, bool is_root) {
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
            if (utf16_units(current) > kMaxNameUnits) {
                *why = "a key name is longer than 255 characters";
                return false;
            }
            if (parts->size() == kMaxDepth) {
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
        if (fold(root_name) == fold(kRootNames[r])) {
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

void parse(const std::string& bytes, std::unique_ptr<Key> (&roots)[4],
           std::vector<std::string>* problems) {
    for (auto& r : roots) r = std::make_unique<Key>();
    Key* current = nullptr;
    size_t start = 0;
    int number = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    auto report = [&](const std::string& why) {
        problems->push_back(std::string(kFileName) + " line " + std::to_string(number) + ": " +
                            why);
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
            current = roots[root].get();
            for (const auto& p : parts) current = child(current, p, true);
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
        std::wstring folded = fold(name);
        if (current->values.count(folded))
            report("the value is given twice; the later one holds");
        current->values[folded] = Key::Named{name, value};
    }
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

RegistryStore::Identity identity_of(const struct stat& st) {
    RegistryStore::Identity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = static_cast<unsigned long long>(st.st_size);
    id.mtime_sec = st.st_mtim.tv_sec;
    id.mtime_nsec = st.st_mtim.tv_nsec;
    return id;
}

bool copy_file(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    char buffer[65536];
    while (ok) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write_all(out, std::string(buffer, static_cast<size_t>(n)));
    }
    ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}

// Holds the exclusive lock on "registry.lock" for its lifetime.
class FileLock {
  public:
    explicit FileLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace

bool RegistryStore::Identity::operator==(const Identity& o) const {
    if (exists != o.exists)
        return false;
    if (!exists)
        return true;
    return device == o.device && inode == o.inode && size == o.size && mtime_sec == o.mtime_sec &&
           mtime_nsec == o.mtime_nsec;
}

RegistryStore::RegistryStore() {
    for (auto& r : roots_) r = std::make_unique<Key>();
}

RegistryStore::~RegistryStore() {
    if (held_fd_ >= 0)
        ::close(held_fd_);
}

RegistryStore& RegistryStore::instance() {
    // Never destroyed: the log may read the registry while statics go away.
    static RegistryStore* store = new RegistryStore();
    return *store;
}

std::string RegistryStore::file_path() {
    return device_root() + "/" + kFileName;
}

void RegistryStore::reset_locked() {
    for (auto& r : roots_) r = std::make_unique<Key>();
    if (held_fd_ >= 0)
        ::close(held_fd_);
    held_fd_ = -1;
    identity_ = Identity();
    problems_.clear();
    backup_pending_ = false;
    loaded_ = false;
}

void RegistryStore::sync_locked() {
    std::string folder = device_root();
    if (folder != root_folder_) {
        reset_locked();
        root_folder_ = folder;
    }
    Identity now;
    struct stat st;
    if (::stat((root_folder_ + "/" + kFileName).c_str(), &st) == 0)
        now = identity_of(st);
    if (loaded_ && now == identity_)
        return;
    reload_locked();
}

void RegistryStore::reload_locked() {
    std::string path = root_folder_ + "/" + kFileName;
    if (held_fd_ >= 0)
        ::close(held_fd_);
    held_fd_ = -1;
    identity_ = Identity();
    problems_.clear();
    backup_pending_ = false;
    loaded_ = true;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        for (auto& r : roots_) r = std::make_unique<Key>();
        note_changes_locked();
        return;
    }
    struct stat st;
    std::string bytes;
    bool readable = ::fstat(fd, &st) == 0;
    if (readable && st.st_size > kMaxFileBytes) {
        problems_.push_back(std::string(kFileName) + ": the file is larger than 64 MiB; not read");
        readable = false;
    } else if (readable) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::pread(fd, &bytes[done], bytes.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);
    } else {
        problems_.push_back(std::string(kFileName) + ": cannot be read");
    }
    // The file stays open so that its identity (device and inode) stays unique.
    held_fd_ = fd;
    if (readable)
        identity_ = identity_of(st);
    parse(bytes, roots_, &problems_);
    if (!problems_.empty()) {
        backup_pending_ = true;
        for (const auto& p : problems_) std::fprintf(stderr, "registry: %s\n", p.c_str());
    }
    note_changes_locked();
}

void RegistryStore::note_changes_locked() {
    for (auto& entry : watches_) {
        Watch& w = entry.second;
        const RegistryValue* now = find_value_locked(w.root, w.path, w.name);
        bool changed = (now != nullptr) != w.had_value || (now && *now != w.last);
        if (!changed)
            continue;
        w.had_value = now != nullptr;
        w.last = now ? *now : RegistryValue();
        pending_.push_back(entry.first);
    }
}

RegistryStore::Key* RegistryStore::find_key_locked(RegistryRoot root,
                                                   const std::vector<std::wstring>& components) {
    Key* key = roots_[root_index(root)].get();
    for (const auto& c : components) {
        key = child(key, c, false);
        if (!key)
            return nullptr;
    }
    return key;
}

const RegistryValue* RegistryStore::find_value_locked(RegistryRoot root, const std::wstring& path,
                                                      const std::wstring& name) {
    std::vector<std::wstring> parts;
    if (!split_path(path, &parts))
        return nullptr;
    Key* key = find_key_locked(root, parts);
    if (!key)
        return nullptr;
    auto it = key->values.find(fold(name));
    return it == key->values.end() ? nullptr : &it->second.value;
}

bool RegistryStore::write_locked() {
    std::string path = root_folder_ + "/" + kFileName;
    std::string temp = path + ".tmp";
    if (backup_pending_) {
        copy_file(path, path + ".bad");
        std::fprintf(stderr, "registry: the unreadable file is kept as %s.bad\n", path.c_str());
        backup_pending_ = false;
    }
    std::string text = kHeader;
    for (int r = 0; r < 4; ++r) {
        std::string name;
        append_component(name, kRootNames[r]);
        append_key(text, name, *roots_[r], true);
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st;
    if (!write_all(fd, text) || ::fstat(fd, &st) != 0 ||
        ::rename(temp.c_str(), path.c_str()) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (held_fd_ >= 0)
        ::close(held_fd_);
    held_fd_ = fd;
    identity_ = identity_of(st);
    problems_.clear();
    return true;
}

bool RegistryStore::publish_locked(const std::function<bool()>& change) {
    make_folders(root_folder_);
    FileLock lock(root_folder_ + "/registry.lock");
    if (!lock.held())
        return false;
    // Another process may have published since the last look.
    sync_locked();
    if (!change())
        return true;
    if (!write_locked()) {
        // The change never reached the file: read the file again on the next call.
        loaded_ = false;
        sync_locked();
        return false;
    }
    note_changes_locked();
    return true;
}

bool RegistryStore::create_key(RegistryRoot root, const std::wstring& path) {
    std::vector<std::wstring> parts;
    if (!split_path(path, &parts))
        return false;
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    if (find_key_locked(root, parts))
        return true;
    return publish_locked([&]() {
        if (find_key_locked(root, parts))
            return false;
        Key* key = roots_[root_index(root)].get();
        for (const auto& p : parts) key = child(key, p, true);
        return true;
    });
}

bool RegistryStore::key_exists(RegistryRoot root, const std::wstring& path) {
    std::vector<std::wstring> parts;
    if (!split_path(path, &parts))
        return false;
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    return find_key_locked(root, parts) != nullptr;
}

bool RegistryStore::set_value(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                              const RegistryValue& value) {
    std::vector<std::wstring> parts;
    if (!split_path(path, &parts) || !is_valid_name(name))
        return false;
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    const RegistryValue* old = find_value_locked(root, path, name);
    if (old && *old == value)
        return true;
    return publish_locked([&]() {
        const RegistryValue* now = find_value_locked(root, path, name);
        if (now && *now == value)
            return false;
        Key* key = roots_[root_index(root)].get();
        for (const auto& p : parts) key = child(key, p, true);
        std::wstring folded = fold(name);
        auto it = key->values.find(folded);
        if (it != key->values.end())
            it->second.value = value;
        else
            key->values.emplace(folded, Key::Named{name, value});
        return true;
    });
}

bool RegistryStore::get_value(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                              RegistryValue* out) {
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    const RegistryValue* found = find_value_locked(root, path, name);
    if (!found)
        return false;
    if (out)
        *out = *found;
    return true;
}

bool RegistryStore::subkeys(RegistryRoot root, const std::wstring& path,
                            std::vector<std::wstring>* out) {
    out->clear();
    std::vector<std::wstring> parts;
    if (!split_path(path, &parts))
        return false;
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    Key* key = find_key_locked(root, parts);
    if (!key)
        return false;
    for (const auto& entry : key->children) out->push_back(entry.second->name);
    return true;
}

bool RegistryStore::flush() {
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    if (held_fd_ < 0 || !identity_.exists)
        return true;
    bool ok = ::fsync(held_fd_) == 0;
    int dir = ::open(root_folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ok = ::fsync(dir) == 0 && ok;
        ::close(dir);
    }
    return ok;
}

int RegistryStore::watch(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                         std::function<void()> on_change) {
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    Watch w{root, path, name, std::move(on_change), false, RegistryValue()};
    if (const RegistryValue* now = find_value_locked(root, path, name)) {
        w.had_value = true;
        w.last = *now;
    }
    int id = next_watch_++;
    watches_.emplace(id, std::move(w));
    return id;
}

void RegistryStore::unwatch(int id) {
    std::lock_guard<std::mutex> guard(mutex_);
    watches_.erase(id);
}

int RegistryStore::poll() {
    std::vector<int> due;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        sync_locked();
        due.swap(pending_);
    }
    int ran = 0;
    for (int id : due) {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            auto it = watches_.find(id);
            if (it == watches_.end())
                continue;
            callback = it->second.on_change;
        }
        if (callback) {
            callback();
            ++ran;
        }
    }
    return ran;
}

std::vector<std::string> RegistryStore::problems() {
    std::lock_guard<std::mutex> guard(mutex_);
    sync_locked();
    return problems_;
}

}  // namespace platform
