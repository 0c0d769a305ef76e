#include "core/threads/event.h"

#include <chrono>

Event::Event(bool manual_reset) : manual_reset_(manual_reset) {}

void Event::set() {
    platform::MutexLock guard(mutex_);
    signalled_ = true;
    if (manual_reset_) {
        changed_.notify_all();
    } else {
        changed_.notify_one();
    }
}

void Event::reset() {
    platform::MutexLock guard(mutex_);
    signalled_ = false;
}

bool Event::wait() {
    platform::MutexLock guard(mutex_);
    while (!signalled_) guard.wait(changed_);
    if (!manual_reset_)
        signalled_ = false;
    return true;
}

bool Event::wait_for(double seconds) {
    if (seconds < 0)
        seconds = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    platform::MutexLock guard(mutex_);
    while (!signalled_) {
        if (!guard.wait_until(changed_, until) && !signalled_)
            return false;
    }
    if (!manual_reset_)
        signalled_ = false;
    return true;
}

bool Event::is_set() const {
    platform::MutexLock guard(mutex_);
    return signalled_;
}
