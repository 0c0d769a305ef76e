#pragma once

#include <string>
#include <vector>

#include "core/base/types.h"
#include "platform/registry/registry_store.h"

// Registry access by full path: a root name ("HKEY_CLASSES_ROOT",
// "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_USER", case-sensitive), one
// separator and the sub-key, as in "HKEY_CURRENT_USER\Software\DORV". Each call
// opens the key, does one thing and closes it; nothing is cached. Reading opens
// the key as writing does, so reading a setting creates its (empty) key. No call
// throws or logs (the log itself reads its switch through here); a path without a
// root, or a root with no sub-key behind it, fails every call. A value of another
// type than the one asked for reads as missing.
namespace os {

// String values; numbers and booleans (non-zero is true).
constexpr u32 reg_sz = platform::registry_type_string;
constexpr u32 reg_dword = platform::registry_type_dword;

// The sub-key text behind the root name and its separator, with the root stored
// through the pointer; an empty text (root untouched) when no root name matches.
std::wstring reg_split_root(const std::wstring& key_path, platform::RegistryRoot* root);

// Create the key and its missing parents and write the value: a string with its
// terminating zero, a 4-byte number. True when the write succeeded.
[[nodiscard]] bool reg_set_string(const std::wstring& key_path, const std::wstring& name,
                                  const std::wstring& value);
[[nodiscard]] bool reg_set_dword(const std::wstring& key_path, const std::wstring& name, u32 value);

// A string value: its text up to the first zero character, or all of it when it
// was stored without one; a string of at most one byte is the empty text. False
// with out untouched when the value is missing or of another type (a one-byte
// binary value too, which would otherwise be saved back as an empty string).
[[nodiscard]] bool reg_get_string(const std::wstring& key_path, const std::wstring& name,
                                  std::wstring* out);
// A 4-byte number value; false with out untouched otherwise (callers preset it).
[[nodiscard]] bool reg_get_dword(const std::wstring& key_path, const std::wstring& name, u32* out);
// reg_get_dword, stored as value != 0 when out is given.
[[nodiscard]] bool reg_get_bool(const std::wstring& key_path, const std::wstring& name, bool* out);

// Names of the key's direct sub-keys in a stable order; empty when the key does
// not exist, which is not created.
std::vector<std::wstring> reg_subkeys(const std::wstring& key_path);

// Makes every change so far durable.
void reg_flush();

}  // namespace os
