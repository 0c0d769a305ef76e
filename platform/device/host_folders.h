#pragma once

#include <string>

namespace platform {

// Makes the host folder and every missing folder above it (mode 0755). True when
// the folder exists afterwards, also when it was there before; false at the
// first level that cannot be made.
[[nodiscard]] bool make_folders(const std::string& host_path);

}  // namespace platform
