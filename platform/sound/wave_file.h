#pragma once

#include <memory>
#include <string>

#include "platform/sound/wave_paced.h"

namespace platform {

// A PCM WAV file (8 or 16 bits, mono or stereo, any rate) read as a microphone,
// converted to the format asked for (SDL's audio stream) when it has another.
// Opening fails when the file is missing or malformed. At its end the microphone
// hands back what it captured and then stays silent, sending nothing more.
std::unique_ptr<WavePort> make_wav_input_port(const std::string& host_path);

// A WAV file that receives what is played. Each open appends to what is there,
// so the file holds everything played since it was made: a file that is
// missing, or not a PCM WAV as this port writes them, is made afresh in the
// device's format; sound of another format than the file's is converted to it.
// The header's sizes are right after every write.
std::unique_ptr<WavePort> make_wav_output_port(const std::string& host_path);

// Reads the format and the data range of a PCM WAV file without trusting its
// sizes: false with a reason when it is not one.
struct WavFileInfo {
    WaveFormat format;
    std::uint64_t data_offset = 0;
    std::uint64_t data_size = 0;
};
[[nodiscard]] bool read_wav_info(const std::string& host_path, WavFileInfo* info,
                                 std::string* error);

}  // namespace platform
