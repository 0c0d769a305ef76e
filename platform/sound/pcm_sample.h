#pragma once

#include <cstdint>

namespace platform {

// One 16-bit PCM sample as the sound devices and WAV files keep it: two bytes,
// the low one first, in two's complement. Safe at any alignment.
inline std::int16_t read_sample16(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

inline void write_sample16(std::uint8_t* bytes, std::int16_t sample) {
    const auto bits = static_cast<std::uint16_t>(sample);
    bytes[0] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace platform
