#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/system/thread_annotations.h"

namespace platform {

// A plain (not recursive) mutex that the thread-safety analysis knows as a lock;
// the standard library's own is not annotated.
class CAPABILITY("mutex") Mutex {
  public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }
    bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

  private:
    friend class MutexLock;
    std::mutex mutex_;
};

// Holds a Mutex from construction to destruction; unlock() and lock() let go of
// it and take it again in between (for a call that must run without it).
// Condition variables wait on it: the analysis counts the lock as held across
// the wait, which is what the waiter sees when the wait returns.
class SCOPED_CAPABILITY MutexLock {
  public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
    ~MutexLock() RELEASE() = default;
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void lock() ACQUIRE() { lock_.lock(); }
    void unlock() RELEASE() { lock_.unlock(); }

    // Waits until notified (or woken spuriously).
    void wait(std::condition_variable& changed) { changed.wait(lock_); }
    // Waits until notified or the time has come; false when it has come.
    template <class Clock, class Duration>
    bool wait_until(std::condition_variable& changed,
                    const std::chrono::time_point<Clock, Duration>& at) {
        return changed.wait_until(lock_, at) == std::cv_status::no_timeout;
    }
    template <class Rep, class Period>
    bool wait_for(std::condition_variable& changed,
                  const std::chrono::duration<Rep, Period>& span) {
        return changed.wait_for(lock_, span) == std::cv_status::no_timeout;
    }

  private:
    std::unique_lock<std::mutex> lock_;
};

}  // namespace platform
