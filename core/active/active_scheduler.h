#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "core/base/types.h"

class CActiveScheduler;
class TimerActive;

// An active object: it is marked active when it starts an asynchronous request;
// whoever completes the request calls notify (from any thread), and RunL then runs
// on the GUI thread from the scheduler's message. Active objects reach the
// scheduler of the live os::Application; none may be used before it exists or
// after it is gone.
class CActive {
  public:
    // The priority is not used: completions run in the order of notification.
    explicit CActive(int priority);
    // Destroying an active object is fatal: its request could still complete.
    virtual ~CActive();
    CActive(const CActive&) = delete;
    CActive& operator=(const CActive&) = delete;

    // The completion, on the GUI thread.
    virtual void RunL() = 0;
    // Makes the outstanding request complete (call notify) promptly.
    virtual void DoCancel() = 0;

    void set_active();
    void notify();
    // Nothing when not active; otherwise the request is cancelled without RunL.
    void cancel();

    bool is_active() const { return active_.load(std::memory_order_acquire); }
    int id() const { return id_; }

  private:
    friend class CActiveScheduler;
    std::atomic<bool> active_{false};
    const int id_;
};

// The GUI thread's scheduler: a hidden window of the thread that creates it, a
// list of completed objects waiting for RunL and a list of armed timers that
// share one platform timer. Owned by os::Application.
class CActiveScheduler {
  public:
    // The hidden window is called "CActive" + the application's window-class name.
    explicit CActiveScheduler(const std::wstring& class_name);
    // Fatal while active objects live.
    virtual ~CActiveScheduler();
    CActiveScheduler(const CActiveScheduler&) = delete;
    CActiveScheduler& operator=(const CActiveScheduler&) = delete;

    void set_active(CActive& object);
    // Any thread.
    void notify(CActive& object);
    void cancel(CActive& object);
    // Runs RunL of every queued completion, those queued meanwhile included.
    bool process_actives();
    // Queues the due timers and sets the platform timer for the next one.
    void check_timers();
    // An armed timer joins the list that check_timers looks at.
    void add_timer(TimerActive& timer);

    // cancel waits at most this long (real time) for a completion that DoCancel
    // should have caused; then it gives up, logs it, and the object stays active.
    void set_cancel_wait_limit(u32 milliseconds);
    long active_count() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace os {

// The live application's scheduler; fatal when there is none.
CActiveScheduler& scheduler();

}  // namespace os
