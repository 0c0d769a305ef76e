#pragma once

#include <string>
#include <vector>

#include "platform/registry/registry_key.h"

namespace platform {

// The registry's file in the device root, which the problems name.
constexpr const char registry_file_name[] = "registry.txt";

// The registry's text form: UTF-8 that a person can read and mend. A comment at
// the top explains it; then every key (a root only when it holds values) is a
// line "[ROOT\a\b]" followed by its values, "name"=value or @=value for the default
// value, where a value is "text", dword:0000002a or hex(N):aa,bb. Texts and
// names in double quotes escape \\ and \"; there and in key names \u{HEX} is any
// character. Keys and values come in the order of their case-folded names.

// The whole text of the four trees.
std::string format_registry(const RegistryRoots& roots);

// Reads the text into four new trees. A line that cannot be read (or a key
// nested deeper than registry_max_depth) is skipped and reported in problems
// as "registry.txt line N: why"; the rest is kept. A leading byte-order mark,
// blank lines and lines starting with ; or # are ignored.
void parse_registry(const std::string& bytes, RegistryRoots* roots,
                    std::vector<std::string>* problems);

}  // namespace platform
