#pragma once

#include <cstddef>
#include <vector>

#include "core/types.h"

namespace test {

// Speech-like 16-bit mono audio: syllables of two tones under an envelope, of
// varying loudness, with pauses between them; the same for the same seed.
std::vector<s16> speech_like(size_t count, s32 rate, unsigned seed);

}  // namespace test
