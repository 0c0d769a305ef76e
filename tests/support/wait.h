#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

// Waiting in tests: whatever a test waits for gets a deadline, so that a lost
// wake-up or a stuck thread fails the test instead of hanging the run.
namespace test {

// How long a test waits for what should happen at once: ample on a loaded
// machine, and still well short of ctest's time-out.
constexpr double kPatienceSeconds = 10.0;
constexpr std::uint32_t kPatienceMs = 10000;

// The moment that many seconds from now, for a loop that does work of its own
// between its looks at the clock.
inline std::chrono::steady_clock::time_point deadline_in(double seconds = kPatienceSeconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
}

// Whether the deadline has passed.
inline bool passed(std::chrono::steady_clock::time_point deadline) {
    return std::chrono::steady_clock::now() > deadline;
}

// Polls condition every millisecond until it holds or the deadline has passed;
// true once it holds.
template <class F>
bool wait_until(F condition, std::chrono::steady_clock::time_point deadline) {
    while (!condition()) {
        if (passed(deadline))
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The same for up to seconds from now.
template <class F>
bool eventually(F condition, double seconds = kPatienceSeconds) {
    return wait_until(condition,
                      std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds)));
}

}  // namespace test
