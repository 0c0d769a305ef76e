// A setup library that refuses: both _Init functions cancel, and each call
// leaves a mark in the host folder $CANCELLING_SETUP_MARKS when it is set.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/installer/setup_calls.h"

#define SETUP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void mark(const char* name) {
    const char* folder = std::getenv("CANCELLING_SETUP_MARKS");
    if (!folder || !*folder)
        return;
    if (std::FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "w"))
        std::fclose(f);
}

}  // namespace

SETUP_EXPORT int Install_Init(void*, int, int, const wchar_t*) {
    mark("Install_Init");
    return 1;
}

SETUP_EXPORT int Install_Exit(void*, const wchar_t*, unsigned, unsigned, unsigned, unsigned,
                              unsigned) {
    mark("Install_Exit");
    return 0;
}

SETUP_EXPORT int Uninstall_Init(void*, const wchar_t*) {
    mark("Uninstall_Init");
    return 1;
}

SETUP_EXPORT int Uninstall_Exit(void*) {
    mark("Uninstall_Exit");
    return 0;
}
