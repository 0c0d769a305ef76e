#pragma once

#include "core/base/types.h"

// Timers of durations for the log, on the tick count of the device clock. Both
// measure the unsigned difference of tick counts, so they stay right across the
// 32-bit wrap of the tick count (about every 49.7 days).

// Seconds as a double.
class StopWatch {
  public:
    StopWatch();
    // Seconds since the start.
    double elapsed() const;
    // Seconds since the start, then starts again.
    double lap();

  private:
    u32 start_;
};

// Whole milliseconds.
class TickCounter {
  public:
    TickCounter();
    // Milliseconds since the start, then starts again.
    u32 lap();

  private:
    u32 start_;
};
