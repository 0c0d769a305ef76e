#include "platform/system/idle_timer.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> resets{0};
}  // namespace

void system_idle_timer_reset() {
    resets.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t system_idle_timer_resets() {
    return resets.load(std::memory_order_relaxed);
}

}  // namespace platform
