// Compiled by scripts/test.sh with Clang's thread-safety analysis, never linked:
// without FAULT it must compile, and with each FAULT it must fail, so the lock
// check cannot quietly check nothing (a macro that lost its attribute, a flag
// that fell out of the build).
#include "core/threads/critical_section.h"
#include "platform/system/mutex.h"

class Guarded {
  public:
    int read() {
        Lock hold(section_);
        return value_;
    }
    void add(int n) {
        platform::MutexLock hold(mutex_);
        add_locked(n);
    }
    void wait_for_change(std::condition_variable& changed) {
        platform::MutexLock hold(mutex_);
        int seen = count_;
        while (count_ == seen) hold.wait(changed);
        hold.unlock();
        hold.lock();
        ++count_;
    }

#if FAULT == 1
    int read_without_lock() {
        return value_;
    }
#elif FAULT == 2
    void add_without_lock(int n) {
        count_ += n;
    }
#elif FAULT == 3
    void call_without_lock() {
        add_locked(1);
    }
#elif FAULT == 4
    void write_after_unlock() {
        platform::MutexLock hold(mutex_);
        hold.unlock();
        ++count_;
    }
#elif FAULT == 5
    void leave_locked() {
        section_.lock();
    }
#endif

  private:
    void add_locked(int n) REQUIRES(mutex_) {
        count_ += n;
    }

    CriticalSection section_;
    int value_ GUARDED_BY(section_) = 0;
    platform::Mutex mutex_;
    int count_ GUARDED_BY(mutex_) = 0;
};

int main() {
    Guarded g;
    g.add(1);
    return g.read();
}
