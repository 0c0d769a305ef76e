#include "core/keys/hardware_key.h"

#include <algorithm>
#include <cwctype>

#include "core/files/file.h"
#include "core/files/file_ops.h"
#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/registry/registry.h"
#include "core/system/platform_facts.h"
#include "core/text/text.h"
#include "platform/device/host_file.h"
#include "platform/shell/shortcut.h"

const wchar_t* const hardware_keys_path = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Keys";

namespace {

struct SmartphoneButton {
    const wchar_t* name;
    const wchar_t* file;
};

const SmartphoneButton smartphone_buttons[] = {
    {L"Hold Home", L"Long_HOME.lnk"},
    {L"Hold Camera", L"Long_CAMERA.lnk"},
    {L"Hold Comm Manager", L"Long_POC.lnk"},
    {L"Hold Volume Up", L"Long_VolUp.lnk"},
};

// A shortcut file is a few dozen bytes; its text is outside input.
constexpr u32 kMaxShortcutBytes = 64 * 1024;

// Exists and opens for reading and writing, without creating it when it does
// not: a button the device lacks must stay absent.
bool shortcut_usable(const std::wstring& native) {
    if (!os::file_exists(native))
        return false;
    platform::HostFile file;
    return file.open(native, platform::OpenMode::read_write_existing);
}

std::wstring program_folder() {
    return os::native_path(L"%app_path%");
}

std::wstring drop_leading_quote(const std::wstring& text) {
    if (!text.empty() && (text[0] == L'"' || text[0] == L'\''))
        return text.substr(1);
    return text;
}

}  // namespace

bool parse_shortcut_text(const std::wstring& text, std::wstring* command) {
    size_t hash = text.find(L'#');
    if (hash == std::wstring::npos)
        return false;
    // The leading number as the shell reads it: blanks, a sign, digits.
    size_t i = 0;
    while (i < hash && std::iswspace(text[i])) ++i;
    bool negative = false;
    if (i < hash && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    size_t units = 0;
    for (; i < hash && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        units = units * 10 + static_cast<size_t>(text[i] - L'0');
        if (units > text.size() * 2)  // beyond anything the text can hold
            units = text.size() * 2;
    }
    if (negative)
        units = 0;
    std::wstring result;
    size_t taken = 0;
    for (size_t k = hash + 1; k < text.size(); ++k) {
        size_t width = static_cast<unsigned long>(text[k]) > 0xFFFF ? 2 : 1;
        if (taken + width > units)
            break;
        taken += width;
        result += text[k];
    }
    *command = result;
    return true;
}

std::wstring quick_record_command(const std::wstring& program_file) {
    return L"\"" + program_file + L"\" record";
}

HardwareKey::HardwareKey(const std::wstring& key_path) : key_path_(key_path) {}

HardwareKey::HardwareKey(const std::wstring& name, const std::wstring& shortcut_path)
    : name_(name), shortcut_path_(shortcut_path), smartphone_(true) {}

std::vector<HardwareKey> HardwareKey::enumerate_keys() {
    return enumerate_keys(os::is_smartphone());
}

int HardwareKey::count_keys() {
    return count_keys(os::is_smartphone());
}

std::vector<HardwareKey> HardwareKey::enumerate_keys(bool smartphone) {
    std::vector<HardwareKey> keys;
    std::wstring program = program_folder();
    if (smartphone) {
        std::wstring folder = os::native_path(L"%windows%/");
        for (const SmartphoneButton& b : smartphone_buttons) {
            std::wstring path = folder + b.file;
            if (!shortcut_usable(path))
                continue;
            HardwareKey key(b.name, path);
            // Loaded, so that the quick-record list shows which buttons are ours.
            key.load();
            key.assigned_ = same_program(program, key.command_);
            keys.push_back(key);
        }
        return keys;
    }
    for (const std::wstring& sub : os::reg_subkeys(hardware_keys_path))
        keys.emplace_back(std::wstring(hardware_keys_path) + L"\\" + sub);
    for (HardwareKey& key : keys) {
        key.load();
        key.assigned_ = same_program(program, key.command_);
    }
    std::sort(keys.begin(), keys.end(), less);
    return keys;
}

int HardwareKey::count_keys(bool smartphone) {
    if (!smartphone)
        return static_cast<int>(os::reg_subkeys(hardware_keys_path).size());
    std::wstring folder = os::native_path(L"%windows%/");
    int count = 0;
    for (const SmartphoneButton& b : smartphone_buttons)
        if (shortcut_usable(folder + b.file))
            ++count;
    return count;
}

void HardwareKey::load() {
    if (smartphone_) {
        if (shortcut_path_.empty() || !os::file_exists(shortcut_path_))
            return;
        File file(shortcut_path_, FILE_READ);
        if (!file.is_open())
            return;
        std::wstring command;
        if (parse_shortcut_text(os::read_text_wide(file, kMaxShortcutBytes), &command))
            command_ = command;
        return;
    }
    // A missing value leaves its text empty.
    (void)os::reg_get_string(key_path_, L"Name", &name_);
    (void)os::reg_get_string(key_path_, L"", &command_);
    (void)os::reg_get_string(key_path_, L"ResetCmd", &reset_command_);
}

// Puts the command in place of the current one: a new shortcut file, or the
// key's default value with the replaced command kept in "ResetCmd". An empty
// shortcut command deletes the shortcut: the button has no binding of its own.
bool HardwareKey::write_binding(const std::wstring& command, const std::wstring& replaced) {
    if (smartphone_) {
        if (shortcut_path_.empty())
            return false;
        if (os::file_exists(shortcut_path_) && !os::delete_file(shortcut_path_))
            return false;
        if (command.empty())
            return true;
        return platform::create_shortcut(os::native_path(shortcut_path_), command);
    }
    if (!os::reg_set_string(key_path_, L"ResetCmd", replaced))
        return false;
    bool written = os::reg_set_string(key_path_, L"", command);
    if (!written)  // the button keeps its command; "ResetCmd" goes back too
        (void)os::reg_set_string(key_path_, L"ResetCmd", reset_command_);
    os::reg_flush();
    return written;
}

bool HardwareKey::assign(const std::wstring& command) {
    os::log() << "assign:" << command << "\n";
    if (!write_binding(command, command_)) {
        os::log() << "assign: not written\n";
        return false;
    }
    reset_command_ = command_;
    command_ = command;
    assigned_ = same_program(program_folder(), command_);
    return true;
}

bool HardwareKey::reset() {
    if (!write_binding(reset_command_, command_)) {
        os::log() << "reset: not written " << key_path_ << shortcut_path_ << "\n";
        return false;
    }
    command_ = reset_command_;
    reset_command_.clear();
    assigned_ = same_program(program_folder(), command_);
    return true;
}

bool HardwareKey::same_program(const std::wstring& program_folder, const std::wstring& command) {
    if (program_folder.empty())
        return true;
    if (command.empty())
        return false;
    return os::is_inside(drop_leading_quote(program_folder), drop_leading_quote(command));
}

bool HardwareKey::less(const HardwareKey& a, const HardwareKey& b) {
    return os::normalized_path(a.name_) < os::normalized_path(b.name_);
}
