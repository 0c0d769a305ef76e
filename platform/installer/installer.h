#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace platform {

// The device folder a package installs into.
extern const wchar_t* const install_folder;  // "\Program Files\Vellomir"

// What stands in for the handheld's CAB file: the program (a host file,
// relative paths counting from the source folder) installed under the device
// program file's name, "Vellomir.exe"; the entries of the source folder (names
// or masks such as "*.lng"; a folder is taken whole, its regular files and
// folders only); and the setup library whose four functions are called around
// copying and removing them (setup_calls.h).
struct Package {
    std::string source;
    std::string program;
    std::vector<std::wstring> entries;
    std::string setup_library;
};

// Calls Install_Init, copies the entries into install_folder of the device, and
// calls Install_Exit. A non-zero Install_Init cancels before anything is copied;
// a non-zero Install_Exit removes what was copied. True when installed; what
// went wrong is told on err.
[[nodiscard]] bool install_package(const Package& package, std::ostream& err);
// Calls Uninstall_Init, removes the entries from install_folder (and the folder
// when nothing else is left in it), and calls Uninstall_Exit. A non-zero
// Uninstall_Init cancels before anything is removed.
[[nodiscard]] bool remove_package(const Package& package, std::ostream& err);

// The host path of the installed program file; false when it is not installed
// (or the device refuses the folder).
[[nodiscard]] bool installed_program(std::string* host);

// The command "vellomir-install": args without the program's name,
//   [--source FOLDER] [--program FILE] [--setup LIBRARY]   installs
//   --remove [--setup LIBRARY]                             removes
//   --where                         prints the installed program's host path
// the package's own values standing where an option is not given. Exit codes:
// 0 done, 1 cancelled, failed or (--where) not installed, 2 a usage error
// (told on err).
[[nodiscard]] int run_install_command(const std::vector<std::string>& args, Package package,
                                      std::ostream& out, std::ostream& err);

}  // namespace platform
