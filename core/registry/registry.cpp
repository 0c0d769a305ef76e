#include "core/registry/registry.h"

#include "core/text/utf16.h"

namespace os {
namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

struct RootName {
    const wchar_t* name;
    RegistryRoot root;
};

// Tested in this order. "HKEY_CURRENT_CONFIG" is no root of the system.
const RootName kRoots[] = {
    {L"HKEY_CLASSES_ROOT", RegistryRoot::classes_root},
    {L"HKEY_LOCAL_MACHINE", RegistryRoot::local_machine},
    {L"HKEY_USERS", RegistryRoot::users},
    {L"HKEY_CURRENT_USER", RegistryRoot::current_user},
};

// The root and a non-empty sub-key, or false.
bool open_path(const std::wstring& key_path, RegistryRoot* root, std::wstring* sub_key) {
    RegistryRoot found = RegistryRoot::current_user;
    *sub_key = reg_split_root(key_path, &found);
    if (sub_key->empty())
        return false;
    *root = found;
    return true;
}

// Opens (creates) the key and reads the value; false when either fails.
bool read_value(const std::wstring& key_path, const std::wstring& name, RegistryValue* value) {
    RegistryRoot root;
    std::wstring sub_key;
    if (!open_path(key_path, &root, &sub_key))
        return false;
    RegistryStore& store = RegistryStore::instance();
    // The same as creating the key first, in one look at the store when the value
    // is there (the log reads its switch on every line).
    if (store.get_value(root, sub_key, name, value))
        return true;
    // The value is missing either way.
    (void)store.create_key(root, sub_key);
    return false;
}

bool write_value(const std::wstring& key_path, const std::wstring& name, u32 type,
                 std::string data) {
    RegistryRoot root;
    std::wstring sub_key;
    if (!open_path(key_path, &root, &sub_key))
        return false;
    RegistryValue value;
    value.type = type;
    value.data = std::move(data);
    return RegistryStore::instance().set_value(root, sub_key, name, value);
}

}  // namespace

std::wstring reg_split_root(const std::wstring& key_path, platform::RegistryRoot* root) {
    for (const RootName& r : kRoots) {
        std::wstring name(r.name);
        if (key_path.compare(0, name.size(), name) != 0)
            continue;
        // A root name alone has no sub-key; the callers always give one.
        if (key_path.size() <= name.size() + 1)
            return std::wstring();
        *root = r.root;
        return key_path.substr(name.size() + 1);
    }
    return std::wstring();
}

bool reg_set_string(const std::wstring& key_path, const std::wstring& name,
                    const std::wstring& value) {
    return write_value(key_path, name, reg_sz, wide_to_utf16le(value) + std::string(2, '\0'));
}

bool reg_set_dword(const std::wstring& key_path, const std::wstring& name, u32 value) {
    std::string data;
    for (int i = 0; i < 4; ++i) data += static_cast<char>((value >> (8 * i)) & 0xFF);
    return write_value(key_path, name, reg_dword, data);
}

bool reg_get_string(const std::wstring& key_path, const std::wstring& name, std::wstring* out) {
    RegistryValue value;
    std::wstring text;
    // Only the stored bytes are read: a text without its terminator ends with them.
    if (!read_value(key_path, name, &value) || !platform::read_registry_text(value, &text))
        return false;
    if (out)
        *out = text;
    return true;
}

bool reg_get_dword(const std::wstring& key_path, const std::wstring& name, u32* out) {
    RegistryValue value;
    std::uint32_t v = 0;
    if (!read_value(key_path, name, &value) || !platform::read_registry_number(value, &v))
        return false;
    if (out)
        *out = v;
    return true;
}

bool reg_get_bool(const std::wstring& key_path, const std::wstring& name, bool* out) {
    u32 v = 0;
    if (!reg_get_dword(key_path, name, &v))
        return false;
    if (out)
        *out = v != 0;
    return true;
}

std::vector<std::wstring> reg_subkeys(const std::wstring& key_path) {
    std::vector<std::wstring> names;
    RegistryRoot root;
    std::wstring sub_key;
    if (!open_path(key_path, &root, &sub_key))
        return names;
    // A key that cannot be listed gives no names.
    (void)RegistryStore::instance().subkeys(root, sub_key, &names);
    return names;
}

void reg_flush() {
    // The store logs a write that failed.
    (void)RegistryStore::instance().flush();
}

}  // namespace os
