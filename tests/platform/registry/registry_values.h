#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/registry_key.h"

// Registry values built by hand, independently of the store's own codec.
namespace test {

inline platform::RegistryValue raw(std::uint32_t type, const std::string& data) {
    platform::RegistryValue v;
    v.type = type;
    v.data = data;
    return v;
}

// A REG_SZ value: UTF-16LE with its terminating zero unit.
inline platform::RegistryValue text(const std::wstring& s) {
    std::string data;
    auto unit = [&](char32_t x) {
        data += static_cast<char>(x & 0xFF);
        data += static_cast<char>(x >> 8);
    };
    for (wchar_t c : s) {
        auto u = static_cast<char32_t>(c);
        if (u >= 0x10000) {
            unit(0xD800 + ((u - 0x10000) >> 10));
            unit(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            unit(u);
        }
    }
    data += std::string(2, '\0');
    return raw(platform::registry_type_string, data);
}

inline platform::RegistryValue number(std::uint32_t n) {
    std::string data;
    for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
    return raw(platform::registry_type_dword, data);
}

}  // namespace test
