#include "platform/system/memory_status.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform {

namespace {

std::uint64_t host_memory_available() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return std::numeric_limits<std::uint64_t>::max();
    char line[256];
    std::uint64_t result = std::numeric_limits<std::uint64_t>::max();
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
            result = std::uint64_t(kib) * 1024;
            break;
        }
    }
    std::fclose(f);
    return result;
}

std::atomic<MemoryStatusFunction> source{nullptr};

}  // namespace

std::uint64_t available_physical_memory() {
    MemoryStatusFunction f = source.load(std::memory_order_acquire);
    return f ? f() : host_memory_available();
}

void set_memory_status_function(MemoryStatusFunction function) {
    source.store(function, std::memory_order_release);
}

}  // namespace platform
