#pragma once

#include <condition_variable>

#include "platform/system/mutex.h"

// An event, not signalled at first. An auto-reset event lets one waiter through
// per set and clears itself; a manual-reset event stays set until reset.
class Event {
  public:
    explicit Event(bool manual_reset);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // Waits without limit; true once signalled.
    bool wait();
    // Waits at most the given seconds; true when signalled, false on time-out.
    bool wait_for(double seconds);
    bool is_set() const;

  private:
    const bool manual_reset_;
    mutable platform::Mutex mutex_;
    bool signalled_ GUARDED_BY(mutex_) = false;
    std::condition_variable changed_;
};
