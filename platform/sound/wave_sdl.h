#pragma once

#include <memory>

#include "platform/sound/wave_device.h"

namespace platform {

// The machine's own microphone and speaker through SDL2 audio (PipeWire,
// PulseAudio or ALSA; SDL_AUDIODRIVER chooses). A machine without a sound device
// fails at open with wave_bad_device and the reason in wave_error_text().
std::unique_ptr<WaveInput> make_sdl_wave_input();
std::unique_ptr<WaveOutput> make_sdl_wave_output();

}  // namespace platform
