#pragma once

#include <mutex>

// The system's mutual exclusion: a recursive lock, so that a node may call back
// into itself while it holds its own section.
class CriticalSection {
  public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    // Destroying a section that a thread still holds is the owner's error; it is
    // never unlocked here, since only its holder may do that.
    ~CriticalSection() = default;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

  private:
    std::recursive_mutex mutex_;
};

// Holds a section for the lifetime of the object.
class Lock {
  public:
    explicit Lock(CriticalSection& section) : section_(section) { section_.lock(); }
    explicit Lock(CriticalSection* section) : Lock(*section) {}
    ~Lock() { section_.unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    CriticalSection& section_;
};
