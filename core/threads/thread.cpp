#include "core/threads/thread.h"

#include <chrono>
#include <system_error>

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/system/thread_priority.h"

Thread::~Thread() {
    platform::MutexLock guard(handle_mutex_);
    if (!handle_.joinable())
        return;
    if (state_->running.load(std::memory_order_acquire) &&
        handle_.get_id() != std::this_thread::get_id()) {
        os::log() << "Thread::~Thread destroyed while running; detached\n";
        handle_.detach();
    } else if (handle_.get_id() == std::this_thread::get_id()) {
        handle_.detach();
    } else {
        handle_.join();
    }
}

bool Thread::start() {
    platform::MutexLock guard(handle_mutex_);
    if (handle_.joinable()) {
        if (state_->running.load(std::memory_order_acquire))
            return false;
        // It ended on its own and nobody waited: release it before starting again.
        handle_.join();
    }
    stop_.store(false, std::memory_order_release);
    state_->running.store(true, std::memory_order_release);
    try {
        handle_ = std::thread(&Thread::procedure, this, state_);
    } catch (const std::system_error& e) {
        state_->running.store(false, std::memory_order_release);
        os::log() << "Thread::start failed " << e.what() << "\n";
        return false;
    }
    return true;
}

void Thread::procedure(Thread* self, std::shared_ptr<State> state) {
    state->host_id.store(platform::current_thread_id(), std::memory_order_release);
    self->run();
    // Nothing of self from here on: its owner may have destroyed it meanwhile.
    // The host id goes too, so that no later priority change reaches a thread
    // that the host has given the same id.
    state->host_id.store(0, std::memory_order_release);
    state->running.store(false, std::memory_order_release);
}

void Thread::wait() {
    platform::MutexLock guard(handle_mutex_);
    // A thread cannot wait for itself; and the handle is joined exactly once.
    if (!handle_.joinable() || handle_.get_id() == std::this_thread::get_id())
        return;
    handle_.join();
}

bool Thread::set_priority(int level) {
    if (level < -2)
        level = -2;
    if (level > 2)
        level = 2;
    long id = state_->host_id.load(std::memory_order_acquire);
    bool ok = id != 0 && platform::set_thread_priority(id, level);
    if (!ok)
        os::log() << "Thread::set_priority refused level=" << level << "\n";
    return ok;
}

void Thread::suspend() {
    os::log() << "Thread::suspend() result=" << 0 << "\n";
    platform::MutexLock guard(park_mutex_);
    parked_ = true;
    while (!permit_) guard.wait(park_changed_);
    permit_ = false;
    parked_ = false;
}

void Thread::resume() {
    int previous;
    {
        platform::MutexLock guard(park_mutex_);
        previous = parked_ ? 1 : 0;
        permit_ = true;
    }
    park_changed_.notify_one();
    os::log() << "Thread::resume() result=" << previous << "\n";
}

namespace os {

void sleep(double seconds) {
    long long ms = seconds > 0 ? static_cast<long long>(seconds * 1000) : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace os
