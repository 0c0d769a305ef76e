#pragma once

#include <cstdint>

namespace platform {

// Free physical memory in bytes (MemAvailable on Linux); when it cannot be read,
// the largest value, so that nothing is refused on a guess.
std::uint64_t available_physical_memory();

// Replaces the source of available_physical_memory (tests); null restores the
// host's.
using MemoryStatusFunction = std::uint64_t (*)();
void set_memory_status_function(MemoryStatusFunction function);

}  // namespace platform
