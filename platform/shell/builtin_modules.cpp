#include "platform/shell/module_table.h"

namespace platform {

// One entry per library that the program provides in place of the handheld's;
// a library that is not listed is not found, and its feature is skipped.
std::vector<Module> builtin_modules() {
    return {};
}

}  // namespace platform
