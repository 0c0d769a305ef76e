#include "core/active/timer.h"

#include "platform/time/clock.h"

namespace {

// The delay in whole milliseconds, within what a signed 32-bit tick difference
// can tell apart from the past.
u32 delay_ms(double seconds) {
    double ms = seconds * 1000.0 + 0.5;
    if (!(ms >= 1.0))
        return 0;  // negative, below a millisecond, or not a number
    if (ms >= 2147483647.0)
        return 2147483647u;
    return static_cast<u32>(ms);
}

}  // namespace

TimerActive::TimerActive(Timer* owner) : CActive(2), owner_(owner) {}

void TimerActive::RunL() {
    if (TimerListener* listener = owner_->listener())
        listener->on_timer(*owner_);
}

void TimerActive::DoCancel() {
    deadline_ = platform::tick_count();
    os::scheduler().check_timers();
}

void TimerActive::start(double seconds) {
    cancel();
    deadline_ = platform::tick_count() + delay_ms(seconds);
    set_active();
    os::scheduler().add_timer(*this);
    os::scheduler().check_timers();
}

Timer::Timer(TimerListener* listener)
    : active_(std::make_unique<TimerActive>(this)), listener_(listener) {}

// The active object is cancelled here, while the timer is still whole; the
// unique_ptr then frees it.
Timer::~Timer() {
    cancel();
}

void Timer::start(double seconds) {
    active_->start(seconds);
}

void Timer::cancel() {
    active_->cancel();
}
