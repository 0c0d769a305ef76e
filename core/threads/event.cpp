#include "core/threads/event.h"

#include <chrono>

Event::Event(bool manual_reset) : manual_reset_(manual_reset) {}

void Event::set() {
    std::lock_guard<std::mutex> guard(mutex_);
    signalled_ = true;
    if (manual_reset_) {
        changed_.notify_all();
    } else {
        changed_.notify_one();
    }
}

void Event::reset() {
    std::lock_guard<std::mutex> guard(mutex_);
    signalled_ = false;
}

bool Event::wait() {
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [this] { return signalled_; });
    if (!manual_reset_)
        signalled_ = false;
    return true;
}

bool Event::wait_for(double seconds) {
    if (seconds < 0)
        seconds = 0;
    std::unique_lock<std::mutex> guard(mutex_);
    if (!changed_.wait_for(guard, std::chrono::duration<double>(seconds),
                           [this] { return signalled_; }))
        return false;
    if (!manual_reset_)
        signalled_ = false;
    return true;
}

bool Event::is_set() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return signalled_;
}
