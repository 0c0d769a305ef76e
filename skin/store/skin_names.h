#pragma once

#include <string>

#include "core/base/types.h"

// The order of names in a compiled skin: UTF-16 unit by unit as unsigned
// numbers, a proper prefix before its extensions, case-sensitive. Both forms
// compare without allocating; the result is negative, zero or positive.
int compare_skin_names(const std::wstring& a, const std::wstring& b);
// name: zero-terminated UTF-16LE units inside a checked image.
int compare_skin_name(const std::wstring& key, const u8* name);

// A picture name that stays inside the skin's folder: relative, without
// empty, "." or ".." parts ("/" and "\" both separate).
bool skin_picture_name_ok(const std::wstring& name);
