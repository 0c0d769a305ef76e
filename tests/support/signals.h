#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/base/types.h"

namespace test {

// Speech-like 16-bit mono audio: syllables of two tones under an envelope, of
// varying loudness, with pauses between them; the same for the same seed.
std::vector<s16> speech_like(size_t count, s32 rate, unsigned seed);

// A 16-bit mono WAV file holding the samples, as sox writes it and the file
// microphone reads it.
std::string wav_file(const std::vector<s16>& samples, u32 rate);

}  // namespace test
