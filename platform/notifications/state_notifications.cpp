#include "platform/notifications/state_notifications.h"

#include <vector>

#include "platform/shell/shell.h"
#include "platform/text/command_words.h"
#include "platform/text/text_case.h"

namespace platform {
namespace {

const wchar_t* const kRegistrations = L"System\\Notifications";
constexpr size_t kMaxName = 255;

struct Registration {
    std::wstring name;
    std::uint32_t root = 0;
    std::wstring key, value_name, command_line;
    std::uint32_t flags = 0;
    NotifyCondition condition;
};

bool valid_name(const std::wstring& name) {
    return !name.empty() && name.size() <= kMaxName && name.find(L'\\') == std::wstring::npos &&
           name.find(L'\0') == std::wstring::npos;
}

std::wstring registration_key(const std::wstring& name) {
    return std::wstring(kRegistrations) + L"\\" + name;
}

// A key path as the registry compares it: without regard to case, empty
// components ignored.
std::wstring key_identity(const std::wstring& key) {
    std::wstring out;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find(L'\\', start);
        if (end == std::wstring::npos)
            end = key.size();
        if (end > start) {
            if (!out.empty())
                out += L'\\';
            out += key.substr(start, end - start);
        }
        start = end + 1;
    }
    return fold_case(out);
}

bool read_text(RegistryStore& store, const std::wstring& key, const wchar_t* name,
               std::wstring* out) {
    RegistryValue v;
    return store.get_value(RegistryRoot::local_machine, key, name, &v) &&
           read_registry_text(v, out);
}

bool read_number(RegistryStore& store, const std::wstring& key, const wchar_t* name,
                 std::uint32_t* out) {
    RegistryValue v;
    return store.get_value(RegistryRoot::local_machine, key, name, &v) &&
           read_registry_number(v, out);
}

// The registrations that can be read; a hand-mended one that lacks a part is
// skipped.
std::vector<Registration> registrations(RegistryStore& store) {
    std::vector<std::wstring> names;
    std::vector<Registration> out;
    if (!store.subkeys(RegistryRoot::local_machine, kRegistrations, &names))
        return out;
    for (const std::wstring& name : names) {
        std::wstring key = registration_key(name);
        Registration r;
        r.name = name;
        std::uint32_t compare = 0;
        if (!read_number(store, key, L"Root", &r.root) || r.root > 3 ||
            !read_text(store, key, L"Key", &r.key) ||
            !read_text(store, key, L"Value", &r.value_name) ||
            !read_text(store, key, L"Command", &r.command_line) ||
            !read_number(store, key, L"Flags", &r.flags) ||
            !read_number(store, key, L"Compare", &compare) ||
            compare < static_cast<std::uint32_t>(NotifyCompare::equal) ||
            compare > static_cast<std::uint32_t>(NotifyCompare::less_or_equal) ||
            !read_number(store, key, L"Mask", &r.condition.mask) ||
            !read_number(store, key, L"Match", &r.condition.value))
            continue;
        r.condition.compare = static_cast<NotifyCompare>(compare);
        out.push_back(r);
    }
    return out;
}

// Starts the registered command line: its first word is the device program,
// the others its arguments, each passed on whole.
bool start(const Registration& r) {
    std::vector<std::wstring> words = split_command(r.command_line);
    if (words.empty())
        return false;
    std::vector<std::wstring> arguments(words.begin() + 1, words.end());
    if (!(r.flags & notify_no_name_on_command_line))
        arguments.push_back(r.name);
    return shell_execute(words[0], arguments);
}

}  // namespace

NotifyResult registry_notify_app(RegistryRoot root, const std::wstring& key,
                                 const std::wstring& value_name, const std::wstring& name,
                                 const std::wstring& command_line, std::uint32_t flags,
                                 const NotifyCondition& condition) {
    if (!valid_name(name) || key_identity(key).empty() || split_command(command_line).empty() ||
        condition.compare < NotifyCompare::equal ||
        condition.compare > NotifyCompare::less_or_equal)
        return notify_invalid_argument;
    RegistryStore& store = RegistryStore::instance();
    std::wstring reg = registration_key(name);
    if (store.key_exists(RegistryRoot::local_machine, reg))
        return notify_already_registered;
    auto number = [&](const wchar_t* n, std::uint32_t v) {
        return store.set_value(RegistryRoot::local_machine, reg, n, registry_dword(v));
    };
    auto text = [&](const wchar_t* n, const std::wstring& v) {
        return store.set_value(RegistryRoot::local_machine, reg, n, registry_string(v));
    };
    bool ok = number(L"Root", static_cast<std::uint32_t>(root)) && text(L"Key", key) &&
              text(L"Value", value_name) && text(L"Command", command_line) &&
              number(L"Flags", flags) &&
              number(L"Compare", static_cast<std::uint32_t>(condition.compare)) &&
              number(L"Mask", condition.mask) && number(L"Match", condition.value);
    if (!ok) {
        // Half a registration would never fire; leave none.
        (void)store.delete_key(RegistryRoot::local_machine, reg);
        return notify_failed;
    }
    return notify_ok;
}

NotifyResult registry_stop_notification(const std::wstring& name) {
    if (!valid_name(name))
        return notify_invalid_argument;
    RegistryStore& store = RegistryStore::instance();
    std::wstring reg = registration_key(name);
    if (!store.key_exists(RegistryRoot::local_machine, reg))
        return notify_not_registered;
    return store.delete_key(RegistryRoot::local_machine, reg) ? notify_ok : notify_failed;
}

bool condition_holds(const NotifyCondition& condition, const RegistryValue* value) {
    std::uint32_t n = 0;
    if (!value || !read_registry_number(*value, &n))
        return false;
    std::uint32_t masked = n & condition.mask;
    switch (condition.compare) {
        case NotifyCompare::equal:
            return masked == condition.value;
        case NotifyCompare::not_equal:
            return masked != condition.value;
        case NotifyCompare::greater:
            return masked > condition.value;
        case NotifyCompare::greater_or_equal:
            return masked >= condition.value;
        case NotifyCompare::less:
            return masked < condition.value;
        case NotifyCompare::less_or_equal:
            return masked <= condition.value;
    }
    return false;
}

bool set_state_value(RegistryRoot root, const std::wstring& key, const std::wstring& name,
                     const RegistryValue& value, int* started) {
    if (started)
        *started = 0;
    RegistryStore& store = RegistryStore::instance();
    RegistryValue before;
    bool had = store.get_value(root, key, name, &before);
    if (!store.set_value(root, key, name, value))
        return false;
    std::wstring watched = key_identity(key);
    std::wstring value_id = fold_case(name);
    for (const Registration& r : registrations(store)) {
        if (r.root != static_cast<std::uint32_t>(root) || key_identity(r.key) != watched ||
            fold_case(r.value_name) != value_id)
            continue;
        if (condition_holds(r.condition, &value) &&
            !condition_holds(r.condition, had ? &before : nullptr) && start(r) && started)
            ++*started;
    }
    return true;
}

}  // namespace platform
