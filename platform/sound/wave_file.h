#pragma once

#include <memory>
#include <string>

#include "platform/sound/wave_paced.h"

namespace platform {

// A PCM WAV file (8 or 16 bits, mono or stereo) read as a microphone. Opening
// fails when the file is missing, malformed or of another format than the one
// asked for. At its end the microphone hands back what it captured and then stays
// silent, sending nothing more.
std::unique_ptr<WavePort> make_wav_input_port(const std::string& host_path);

// A WAV file that receives what is played; each open starts the file afresh in
// the device's format, and the header's sizes are right after every write.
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
