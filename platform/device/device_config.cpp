#include "platform/device/device_config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/device/device_root.h"
#include "platform/system/mutex.h"
#include "platform/text/command_words.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

std::string trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Digits only (decimal, or hexadecimal after "0x"), nothing before or behind
// them: strtoull on its own would skip blanks and take a sign, so that "0x-1"
// became the largest number there is.
bool parse_unsigned(const std::string& text, std::uint64_t max, std::uint64_t* out) {
    int base = 10;
    size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    }
    const char* digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (start >= text.size() || text.find_first_not_of(digits, start) != std::string::npos)
        return false;
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str() + start, nullptr, base);
    if (errno != 0 || value > max)
        return false;
    *out = value;
    return true;
}

bool valid_card_name(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name)
        if (c == L'\\' || c == L'/' || c == L'\0')
            return false;
    return true;
}

std::string host_folder_at(const std::string& value, const std::string& device_root) {
    if (!value.empty() && value[0] == '/')
        return value;
    return device_root + "/" + value;
}

class Parser {
  public:
    Parser(const std::string& root, DeviceConfig* config, std::vector<std::string>* errors)
        : root_(root), config_(config), errors_(errors) {}

    void line(int number, const std::string& raw) {
        number_ = number;
        std::string text = trim(raw);
        if (text.empty() || text[0] == '#' || text[0] == ';')
            return;
        if (text[0] == '[') {
            section(text);
            return;
        }
        size_t eq = text.find('=');
        if (eq == std::string::npos)
            return fail("expected \"key = value\" or \"[section]\"");
        std::string key = lower_ascii(trim(text.substr(0, eq)));
        std::string value = trim(text.substr(eq + 1));
        if (key.empty())
            return fail("a key is missing before \"=\"");
        if (section_.empty())
            return fail("\"" + key + "\" comes before any [section]");
        entry(key, value);
    }

    void finish() { close_card(); }

  private:
    void fail(const std::string& what) {
        errors_->push_back("device.ini:" + std::to_string(number_) + ": " + what);
    }

    void section(const std::string& text) {
        close_card();
        if (text.back() != ']') {
            section_ = "?";
            return fail("a section header must end with \"]\"");
        }
        std::string name = lower_ascii(trim(text.substr(1, text.size() - 2)));
        if (name != "screen" && name != "system" && name != "card" && name != "audio" &&
            name != "shell" && name != "phone") {
            section_ = "?";
            return fail("unknown section [" + name + "]");
        }
        section_ = name;
        if (name == "card") {
            card_open_ = true;
            card_line_ = number_;
            card_ = StorageCardConfig{};
            size_t n = config_->cards.size() + 1;
            card_.name = n == 1 ? L"Storage Card" : L"Storage Card" + std::to_wstring(n);
        }
    }

    void close_card() {
        if (!card_open_)
            return;
        card_open_ = false;
        int here = number_;
        number_ = card_line_;
        if (card_.host_folder.empty()) {
            fail("the [card] has no \"folder\"");
        } else if (card_.capacity && card_.free && *card_.free > *card_.capacity) {
            fail("the [card]'s \"free\" is larger than its \"capacity\"");
        } else {
            bool duplicate = false;
            for (const auto& other : config_->cards)
                if (lower_ascii(to_utf8(other.name)) == lower_ascii(to_utf8(card_.name)))
                    duplicate = true;
            if (duplicate)
                fail("a second card named \"" + to_utf8(card_.name) + "\"");
            else
                config_->cards.push_back(card_);
        }
        number_ = here;
    }

    void number(const std::string& key, const std::string& value, std::uint64_t max,
                std::uint64_t* out, bool positive) {
        std::uint64_t n = 0;
        if (!parse_unsigned(value, max, &n) || (positive && n == 0))
            return fail("\"" + key + "\" needs a " + (positive ? "positive " : "") +
                        "whole number up to " + std::to_string(max) + ", not \"" + value + "\"");
        *out = n;
    }

    void entry(const std::string& key, const std::string& value) {
        if (section_ == "?")
            return;  // already reported at the section header
        if (section_ == "screen")
            screen_entry(key, value);
        else if (section_ == "system")
            system_entry(key, value);
        else if (section_ == "card")
            card_entry(key, value);
        else if (section_ == "audio")
            audio_entry(key, value);
        else if (section_ == "shell")
            shell_entry(key, value);
        else if (section_ == "phone")
            phone_entry(key, value);
    }

    void screen_entry(const std::string& key, const std::string& value) {
        int* target = key == "width"    ? &config_->screen_width
                      : key == "height" ? &config_->screen_height
                      : key == "dpi"    ? &config_->dpi
                                        : nullptr;
        if (!target)
            return fail("unknown key \"" + key + "\" in [screen]");
        std::uint64_t n = static_cast<std::uint64_t>(*target);
        number(key, value, 16384, &n, true);
        *target = static_cast<int>(n);
    }

    void system_entry(const std::string& key, const std::string& value) {
        if (key == "platform") {
            if (value.empty())
                return fail("\"platform\" is empty");
            config_->platform_type = from_utf8(value);
        } else if (key == "language") {
            std::uint64_t n = config_->language_id;
            number(key, value, 0xFFFF, &n, false);
            config_->language_id = static_cast<unsigned>(n);
        } else if (key == "program") {
            if (value.empty())
                return fail("\"program\" is empty");
            config_->program_folder = host_folder_at(value, root_);
        } else if (key == "contacts") {
            if (value.empty())
                return fail("\"contacts\" is empty");
            std::wstring folder = from_utf8(value);
            if (folder[0] != L'\\' && folder[0] != L'/')
                folder = L"\\" + folder;
            config_->contacts_folder = folder;
        } else {
            return fail("unknown key \"" + key + "\" in [system]");
        }
    }

    void card_entry(const std::string& key, const std::string& value) {
        if (key == "name") {
            std::wstring name = from_utf8(value);
            if (!valid_card_name(name))
                return fail("\"name\" must be one folder name, not \"" + value + "\"");
            card_.name = name;
        } else if (key == "folder") {
            if (value.empty())
                return fail("\"folder\" is empty");
            card_.host_folder = host_folder_at(value, root_);
        } else if (key == "capacity" || key == "free") {
            std::uint64_t bytes = 0;
            size_t before = errors_->size();
            number(key, value, UINT64_MAX, &bytes, false);
            if (errors_->size() != before)
                return;
            (key == "capacity" ? card_.capacity : card_.free) = bytes;
        } else {
            return fail("unknown key \"" + key + "\" in [card]");
        }
    }

    void audio_entry(const std::string& key, const std::string& value) {
        if (value.empty())
            return fail("\"" + key + "\" is empty");
        if (key == "backend")
            config_->audio_backend = lower_ascii(value);
        else
            config_->audio_options[key] = value;
    }

    void shell_entry(const std::string& key, const std::string& value) {
        std::vector<std::string>* target = key == "mail"      ? &config_->mail_command
                                           : key == "browser" ? &config_->browser_command
                                                              : nullptr;
        if (!target)
            return fail("unknown key \"" + key + "\" in [shell]");
        std::vector<std::string> words = split_command(value);
        if (words.empty())
            return fail("\"" + key + "\" needs a command");
        *target = words;
    }

    void phone_entry(const std::string& key, const std::string& value) {
        if (key != "backend")
            return fail("unknown key \"" + key + "\" in [phone]");
        std::string backend = lower_ascii(value);
        if (backend != "simulation" && backend != "modemmanager" && backend != "auto")
            return fail("unknown phone backend \"" + value + "\"");
        config_->phone_backend = lower_ascii(value);
    }

    std::string root_;
    DeviceConfig* config_;
    std::vector<std::string>* errors_;
    int number_ = 0;
    std::string section_;
    bool card_open_ = false;
    int card_line_ = 0;
    StorageCardConfig card_;
};

struct Cache {
    Mutex mutex;
    bool loaded GUARDED_BY(mutex) = false;
    unsigned long generation GUARDED_BY(mutex) = 0;
    std::shared_ptr<const DeviceConfig> config GUARDED_BY(mutex);
    std::vector<std::string> errors GUARDED_BY(mutex);
};

Cache& cache() {
    static Cache c;
    return c;
}

void load_locked(Cache& c) REQUIRES(c.mutex) {
    std::string root = device_root();
    auto config = std::make_shared<DeviceConfig>();
    std::vector<std::string> errors;
    const std::string path = root + "/device.ini";
    struct stat st;
    // A configuration is a few lines; a huge file is not one. Only a regular
    // file is read, so that an endless device or a pipe cannot hold the start.
    constexpr std::streamsize limit = 1 << 20;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            errors.push_back("device.ini: not a regular file; the defaults are used");
        } else if (std::ifstream in{path, std::ios::binary}) {
            std::string text(static_cast<size_t>(limit) + 1, '\0');
            in.read(&text[0], limit + 1);
            text.resize(static_cast<size_t>(in.gcount()));
            if (static_cast<std::streamsize>(text.size()) > limit)
                errors.push_back("device.ini: larger than 1 MiB; the defaults are used");
            else
                (void)parse_device_config(text, root, config.get(), &errors);
        }
    }
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    c.config = config;
    c.errors = errors;
    c.loaded = true;
    c.generation = device_root_generation();
}

}  // namespace

bool parse_device_config(const std::string& text, const std::string& device_root,
                         DeviceConfig* config, std::vector<std::string>* errors) {
    size_t before = errors->size();
    Parser parser(device_root, config, errors);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) parser.line(++number, line);
    parser.finish();
    return errors->size() == before;
}

std::shared_ptr<const DeviceConfig> device_config() {
    Cache& c = cache();
    MutexLock guard(c.mutex);
    if (!c.loaded || c.generation != device_root_generation())
        load_locked(c);
    return c.config;
}

std::vector<std::string> device_config_errors() {
    device_config();
    Cache& c = cache();
    MutexLock guard(c.mutex);
    return c.errors;
}

void reload_device_config() {
    Cache& c = cache();
    MutexLock guard(c.mutex);
    c.loaded = false;
}

}  // namespace platform
