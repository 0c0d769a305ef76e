#pragma once

#include <string>

namespace os {

// Plays a WAV file and returns when it has played (the path goes through
// os::native_path). A sound that cannot be played is logged with the reason
// and false is returned; nothing else depends on it.
[[nodiscard]] bool play_sound_sync(const std::wstring& path);

// Keeps the device from falling asleep for another idle period.
void system_idle_timer_reset();

}  // namespace os
