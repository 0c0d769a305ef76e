#include "platform/registry/registry_key.h"

#include "platform/text/text_case.h"
#include "platform/text/utf16.h"

namespace platform {

RegistryKey* RegistryKey::child(const std::wstring& name, bool create) {
    std::wstring folded = fold_case(name);
    auto it = children.find(folded);
    if (it != children.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto made = std::make_unique<RegistryKey>();
    made->name = name;
    RegistryKey* raw = made.get();
    children.emplace(folded, std::move(made));
    return raw;
}

const RegistryValue* RegistryKey::find_value(const std::wstring& name) const {
    auto it = values.find(fold_case(name));
    return it == values.end() ? nullptr : &it->second.value;
}

void RegistryKey::set_value(const std::wstring& name, const RegistryValue& value) {
    std::wstring folded = fold_case(name);
    auto it = values.find(folded);
    if (it != values.end())
        it->second.value = value;
    else
        values.emplace(folded, Named{name, value});
}

RegistryValue registry_string(const std::wstring& text) {
    RegistryValue value;
    value.type = registry_type_string;
    value.data = wide_to_utf16le(text) + std::string(2, '\0');
    return value;
}

RegistryValue registry_dword(std::uint32_t number) {
    RegistryValue value;
    value.type = registry_type_dword;
    for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
    return value;
}

bool read_registry_text(const RegistryValue& value, std::wstring* out) {
    if (value.type != registry_type_string)
        return false;
    std::wstring text = utf16le_to_wide(reinterpret_cast<const std::uint8_t*>(value.data.data()),
                                        value.data.size());
    *out = text.substr(0, text.find(L'\0'));
    return true;
}

bool read_registry_number(const RegistryValue& value, std::uint32_t* out) {
    if (value.type != registry_type_dword || value.data.size() != 4)
        return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
    *out = n;
    return true;
}

RegistryRoots empty_registry() {
    RegistryRoots roots;
    for (auto& r : roots) r = std::make_unique<RegistryKey>();
    return roots;
}

bool is_valid_registry_name(const std::wstring& name) {
    for (wchar_t c : name)
        if (static_cast<unsigned long>(c) > 0x10FFFF)
            return false;
    return true;
}

bool split_registry_path(const std::wstring& path, std::vector<std::wstring>* out) {
    out->clear();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end > start) {
            std::wstring part = path.substr(start, end - start);
            if (utf16_length(part) > registry_max_name_units || !is_valid_registry_name(part))
                return false;
            if (out->size() == registry_max_depth)
                return false;
            out->push_back(part);
        }
        start = end + 1;
    }
    return true;
}

}  // namespace platform
