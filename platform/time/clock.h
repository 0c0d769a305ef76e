#pragma once

#include <cstdint>

#include "platform/system/mutex.h"
#include "platform/time/civil_time.h"

namespace platform {

// The one clock of the system: a tick count in milliseconds (32 bits, wrapping
// after about 49.7 days) and the local date and time. Timers, stopwatches and the
// frame tick all read it, so a test that installs a ManualClock runs them on test
// time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint32_t tick_count() = 0;
    virtual SystemTime local_time() = 0;
};

// Through the installed clock; the host's clock (monotonic ticks, the local time
// of the host's time zone) when none is installed. Safe from any thread.
std::uint32_t tick_count();
SystemTime local_time();

// A host file's time (seconds and nanoseconds since 1970-01-01 UTC) as a file
// time in the local time of the host's time zone at that moment; false for a
// moment before 1601 or beyond the last file time, in 30828 (out untouched).
[[nodiscard]] bool local_file_time(std::int64_t unix_seconds, std::int64_t nanoseconds,
                                   std::uint64_t* out);

// Installs a clock for the whole process (not owned); null goes back to the host's.
// The clock must outlive its installation.
void install_clock(Clock* clock);

// A clock that moves only when told. Safe from any thread.
class ManualClock : public Clock {
  public:
    // Starts at tick 0 and 2000-01-01 00:00:00.000 (a Saturday).
    ManualClock();
    ManualClock(std::uint32_t ticks, const SystemTime& local);

    std::uint32_t tick_count() override;
    SystemTime local_time() override;

    // Moves both the tick count (wrapping) and the local time.
    void advance(std::uint32_t milliseconds);
    void set_ticks(std::uint32_t ticks);
    // False (nothing changed) when the time is no valid date and time.
    [[nodiscard]] bool set_local_time(const SystemTime& local);

  private:
    Mutex mutex_;
    std::uint32_t ticks_ GUARDED_BY(mutex_) = 0;
    std::uint64_t local_file_time_ GUARDED_BY(mutex_) = 0;
};

}  // namespace platform
