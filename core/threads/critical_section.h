#pragma once

#include <mutex>

#include "platform/system/thread_annotations.h"

// The system's mutual exclusion: a recursive lock, so that a node may call back
// into itself while it holds its own section. The thread-safety analysis knows
// it as a lock; state it protects is GUARDED_BY it, and a function called with it
// held REQUIRES it. (The analysis does not model taking it twice: a function that
// holds it calls another that takes it again only through a call, never by a
// second Lock in the same function.)
class CAPABILITY("critical section") CriticalSection {
  public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    // Destroying a section that a thread still holds is the owner's error; it is
    // never unlocked here, since only its holder may do that.
    ~CriticalSection() = default;

    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }
    bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

  private:
    std::recursive_mutex mutex_;
};

// Holds a section for the lifetime of the object.
class SCOPED_CAPABILITY Lock {
  public:
    explicit Lock(CriticalSection& section) ACQUIRE(section) : section_(section) { section.lock(); }
    explicit Lock(CriticalSection* section) ACQUIRE(section) : section_(*section) {
        section->lock();
    }
    ~Lock() RELEASE() { section_.unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    CriticalSection& section_;
};
