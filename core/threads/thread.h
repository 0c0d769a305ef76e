#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <thread>

#include "platform/system/mutex.h"

// A worker thread: subclasses put their loop into run(). The owner asks it to
// stop (request_stop), wakes it (resume or an event of its own) and waits for it
// before the object goes.
class Thread {
  public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Waits for nothing: a thread still running is detached and logged, since the
    // owner should have stopped it.
    virtual ~Thread();

    // False when a thread is still held (running, or ended but not waited for and
    // not yet restartable); otherwise clears the stop flag and starts run().
    [[nodiscard]] bool start();
    // Waits for the thread to end; nothing when none is held. Safe to call twice.
    void wait();
    // True while a started thread has not yet returned from run().
    bool is_running() const { return state_->running.load(std::memory_order_acquire); }

    // Level -2 (lowest) .. +2 (highest), clamped. Best effort: raising the priority
    // may be refused without privileges, which is logged.
    [[nodiscard]] bool set_priority(int level);

    // A one-permit park: suspend, called by the thread itself, sleeps until resume;
    // a resume that comes first is kept, so that suspend then returns at once.
    void suspend();
    void resume();

    void request_stop() { stop_.store(true, std::memory_order_release); }
    bool stop_requested() const { return stop_.load(std::memory_order_acquire); }

  protected:
    virtual void run() = 0;

  private:
    // What the thread itself writes once run() has returned. The thread keeps its
    // own share, so a thread detached from a destroyed object writes nothing freed.
    struct State {
        std::atomic<bool> running{false};
        std::atomic<long> host_id{0};  // 0 when no thread runs
    };
    static void procedure(Thread* self, std::shared_ptr<State> state);

    platform::Mutex handle_mutex_;
    std::thread handle_ GUARDED_BY(handle_mutex_);
    const std::shared_ptr<State> state_ = std::make_shared<State>();
    std::atomic<bool> stop_{false};

    platform::Mutex park_mutex_;
    std::condition_variable park_changed_;
    bool permit_ GUARDED_BY(park_mutex_) = false;
    bool parked_ GUARDED_BY(park_mutex_) = false;
};

namespace os {

// Sleeps seconds × 1000 milliseconds, truncated; a negative time sleeps 0.
void sleep(double seconds);

}  // namespace os
