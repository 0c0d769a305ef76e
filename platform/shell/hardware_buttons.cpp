#include "platform/shell/hardware_buttons.h"

#include <cstdio>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/shell/shell.h"
#include "platform/text/command_words.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

const wchar_t kShellKeys[] = L"SOFTWARE\\Microsoft\\Shell\\Keys";

struct DefaultButton {
    unsigned vk;
    const wchar_t* name;
    const wchar_t* command;
};

// What a Pocket PC binds its buttons to when it leaves the factory.
const DefaultButton kDefaults[] = {
    {VK_APP1, L"Button 1", L"\\Windows\\calendar.exe"},
    {VK_APP2, L"Button 2", L"\\Windows\\addrbook.exe"},
    {VK_APP3, L"Button 3", L"\\Windows\\tmail.exe"},
    {VK_APP4, L"Button 4", L"\\Windows\\tasks.exe"},
    {VK_APP5, L"Record", L"\\Windows\\notes.exe"},
};

}  // namespace

std::wstring button_key_name(unsigned vk) {
    wchar_t name[16];
    std::swprintf(name, 16, L"40%02X", vk & 0xFF);
    return name;
}

bool make_default_buttons() {
    RegistryStore& store = RegistryStore::instance();
    if (store.key_exists(RegistryRoot::local_machine, kShellKeys))
        return true;
    bool ok = true;
    for (const DefaultButton& b : kDefaults) {
        std::wstring key = std::wstring(kShellKeys) + L"\\" + button_key_name(b.vk);
        ok = store.set_value(RegistryRoot::local_machine, key, L"Name", registry_string(b.name)) &&
             store.set_value(RegistryRoot::local_machine, key, L"", registry_string(b.command)) &&
             ok;
    }
    return ok;
}

bool press_button(unsigned vk) {
    std::wstring key = std::wstring(kShellKeys) + L"\\" + button_key_name(vk);
    RegistryValue value;
    std::wstring command;
    if (!RegistryStore::instance().get_value(RegistryRoot::local_machine, key, L"", &value) ||
        !read_registry_text(value, &command) || command.empty()) {
        std::fprintf(stderr, "buttons: %s has no command\n", to_utf8(key).c_str());
        return false;
    }
    std::vector<std::wstring> words = split_command(command);
    if (words.empty())
        return false;
    std::vector<std::wstring> arguments(words.begin() + 1, words.end());
    if (!shell_execute(words[0], arguments)) {
        std::fprintf(stderr, "buttons: cannot start %s\n", to_utf8(command).c_str());
        return false;
    }
    return true;
}

}  // namespace platform
