#pragma once

#include <string>

namespace platform {

// Unicode case mapping, character by character (Cyrillic and Greek too); the
// same on every machine, whatever the user's locale.
std::wstring lower_case(std::wstring text);
std::wstring upper_case(std::wstring text);

// The one rule by which names compare without regard to case: registry keys and
// value names, device paths and search patterns all match when their folded
// forms are equal (today the lower case, character by character).
std::wstring fold_case(std::wstring text);

}  // namespace platform
