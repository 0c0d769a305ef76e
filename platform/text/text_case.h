#pragma once

#include <string>

namespace platform {

// Unicode case mapping, character by character (Cyrillic and Greek too); the
// same on every machine, whatever the user's locale.
std::wstring lower_case(std::wstring text);
std::wstring upper_case(std::wstring text);

}  // namespace platform
