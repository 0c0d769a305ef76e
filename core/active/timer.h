#pragma once

#include <memory>

#include "core/active/active_scheduler.h"
#include "core/base/types.h"

class Timer;

class TimerListener {
  public:
    virtual void on_timer(Timer& timer) = 0;
    virtual ~TimerListener() = default;
};

// The active object behind a Timer: armed, it waits in the scheduler's timer list
// until its deadline (a tick count) has come.
class TimerActive : public CActive {
  public:
    explicit TimerActive(Timer* owner);
    void RunL() override;
    // Makes the timer due at once, so that the cancel finds it queued.
    void DoCancel() override;
    void start(double seconds);
    u32 deadline() const { return deadline_; }

  private:
    Timer* owner_;
    u32 deadline_ = 0;
};

// A one-shot timer in seconds on the GUI thread: the listener's on_timer runs once
// per start, from the message loop, never inside start. A listener that wants a
// period starts it again from on_timer.
class Timer {
  public:
    explicit Timer(TimerListener* listener);
    // Cancels first, so destroying an armed timer is fine.
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // (Re)arms; a running timer is cancelled first. The delay is rounded to whole
    // milliseconds; below 0 counts as 0, and above 2^31 - 1 ms (24.8 days) as that.
    void start(double seconds);
    void cancel();
    bool is_active() const { return active_->is_active(); }
    TimerListener* listener() const { return listener_; }

  private:
    std::unique_ptr<TimerActive> active_;
    TimerListener* listener_;
};
