#pragma once

namespace platform {

// The host's id of the calling thread.
long current_thread_id();

// Sets a thread's scheduling priority, level -2 (lowest) .. +2 (highest), 0 normal.
// Raising it needs privileges the user may not have: then the result is false and
// the thread keeps its priority.
[[nodiscard]] bool set_thread_priority(long thread_id, int level);

}  // namespace platform
