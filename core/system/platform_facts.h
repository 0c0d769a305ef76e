#pragma once

#include <string>

namespace os {

// The English upper-case name of the user's language ("ENGLISH"), found by its
// primary language identifier; the two-letter code ("EN", empty for the few
// languages without one) goes through code when code is given. Both are empty
// for a language the table does not name.
std::wstring get_system_language(std::wstring* code);

// The language table by primary identifier (the low 10 bits of a language id):
// false for an empty row or an identifier beyond the table.
[[nodiscard]] bool language_of(unsigned primary_id, std::wstring* name, std::wstring* code);

// Asks the platform for its type and logs "static_capability_is_smartphone=";
// true when the type, lower-cased, is "smartphone".
bool static_capability_is_smartphone();
// The answer of the first call, remembered for the life of the process.
bool is_smartphone();

}  // namespace os
