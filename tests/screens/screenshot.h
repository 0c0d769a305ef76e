#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display/pixel_buffer.h"

namespace test {

// A screen's picture as a hash of its pixels, so that a test notices any
// change of what the user sees without storing images.
inline std::string screen_hash(const platform::PixelBuffer& buffer) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (int y = 0; y < buffer.height(); ++y) {
        const auto* line = reinterpret_cast<const unsigned char*>(buffer.pixels()) +
                           std::size_t(y) * std::size_t(buffer.pitch());
        for (int x = 0; x < buffer.width() * 2; ++x) hash = (hash ^ line[x]) * 1099511628211ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// With VELLOMIR_SCREENSHOTS=folder the picture is written there as name.png,
// so that a person can look at it; true when nothing was asked or it was
// written.
inline bool save_screenshot(const platform::PixelBuffer& buffer, const std::string& name) {
    const char* folder = std::getenv("VELLOMIR_SCREENSHOTS");
    if (!folder || !*folder)
        return true;
    return platform::save_png(std::string(folder) + "/" + name + ".png", buffer);
}

}  // namespace test
