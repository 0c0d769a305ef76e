#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_device.h"

namespace fuzz {

// Puts an input into a file of a temporary device (made once per process) and
// gives the file's device path.
inline std::wstring input_file(const std::uint8_t* data, std::size_t size) {
    static test::TempDevice device;
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    test::write_host_file(device.host("My Documents/input"), bytes);
    return L"\\My Documents\\input";
}

// Ends the run when a reader hands out more than any input of this size can
// hold: a reader that never ends is a fault, not a slow input.
inline void check_bounded(std::size_t chunks, std::size_t limit) {
    if (chunks > limit)
        std::abort();
}

// Ends the run, saying which property of the target did not hold.
inline void expect(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: does not hold: %s\n", property);
        std::abort();
    }
}

}  // namespace fuzz
