#pragma once

#include <cstdint>

namespace platform {

// The handheld's idle timer, which puts the device to sleep when nothing has
// happened for a while: a recording or a playback resets it on every tick. A
// desktop has nothing to keep awake, so the layer counts the resets, and tests
// read the count to see that the device was kept awake.
void system_idle_timer_reset();
std::uint64_t system_idle_timer_resets();

}  // namespace platform
