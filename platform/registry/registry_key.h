#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The four trees of the registry.
enum class RegistryRoot { classes_root, local_machine, users, current_user };

// The value types the system uses; any other type number is kept as it is.
constexpr std::uint32_t registry_type_string = 1;
constexpr std::uint32_t registry_type_dword = 4;

// A typed value as raw bytes: strings are UTF-16LE, normally with their
// terminating zero unit; numbers are 4 little-endian bytes.
struct RegistryValue {
    std::uint32_t type = 0;
    std::string data;

    bool operator==(const RegistryValue& other) const {
        return type == other.type && data == other.data;
    }
    bool operator!=(const RegistryValue& other) const { return !(*this == other); }
};

// A string value (UTF-16LE with its terminating zero) and a 4-byte number.
RegistryValue registry_string(const std::wstring& text);
RegistryValue registry_dword(std::uint32_t number);
// The text of a string value up to its first zero character (all of it when it
// has none), and the number of a 4-byte number value; false (out untouched)
// for a value of another type or size.
[[nodiscard]] bool read_registry_text(const RegistryValue& value, std::wstring* out);
[[nodiscard]] bool read_registry_number(const RegistryValue& value, std::uint32_t* out);

// A component of a key path is at most this many UTF-16 units long.
constexpr std::size_t registry_max_name_units = 255;
// Keys nest at most this deep, as on the handheld; the walks over the tree (the
// writer, the destructor) recurse once per level.
constexpr std::size_t registry_max_depth = 512;

// One key of the tree. Sub-keys and values are found by their case-folded names
// and keep the spelling they were created with.
struct RegistryKey {
    struct Named {
        std::wstring name;
        RegistryValue value;
    };
    std::wstring name;
    std::map<std::wstring, Named> values;
    std::map<std::wstring, std::unique_ptr<RegistryKey>> children;

    // The direct sub-key of that name; made when missing and create is set,
    // otherwise null then.
    RegistryKey* child(const std::wstring& name, bool create);
    // The value of that name, or null.
    const RegistryValue* find_value(const std::wstring& name) const;
    // Sets the value, keeping the spelling of a name that is already there.
    void set_value(const std::wstring& name, const RegistryValue& value);
};

// The four trees, indexed by RegistryRoot.
using RegistryRoots = std::array<std::unique_ptr<RegistryKey>, 4>;
// Four empty trees.
RegistryRoots empty_registry();
inline int root_index(RegistryRoot root) {
    return static_cast<int>(root);
}

// Names hold Unicode code points only, so that the file can spell every one.
bool is_valid_registry_name(const std::wstring& name);
// Components of a key path, empty ones skipped; false when one is too long or no
// text, or when there are more than registry_max_depth.
[[nodiscard]] bool split_registry_path(const std::wstring& path, std::vector<std::wstring>* out);

}  // namespace platform
