#pragma once

#include <string>

namespace platform {

// Plays a PCM WAV file of the device (8 or 16 bits, mono or stereo) on the
// speaker of the backend in use and returns once it has played: the form of
// the handheld's synchronous sound call. The sound has the speaker to itself
// while it plays, through a device of its own. False with the reason in error
// when the file is missing, no PCM WAV, larger than max_sound_bytes, or the
// speaker fails or does not hand the sound back within its length and
// patience_seconds more.
constexpr unsigned long max_sound_bytes = 16ul << 20;
constexpr double patience_seconds = 2.0;
[[nodiscard]] bool play_sound_sync(const std::wstring& device_path, std::string* error);

}  // namespace platform
