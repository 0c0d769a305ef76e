#include "core/thread.h"

#include <chrono>
#include <system_error>

#include "core/log.h"
#include "core/text.h"
#include "platform/thread_priority.h"

Thread::~Thread() {
    std::lock_guard<std::mutex> guard(handle_mutex_);
    if (!handle_.joinable()) return;
    if (running_.load(std::memory_order_acquire) &&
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
    std::lock_guard<std::mutex> guard(handle_mutex_);
    if (handle_.joinable()) {
        if (running_.load(std::memory_order_acquire)) return false;
        // It ended on its own and nobody waited: release it before starting again.
        handle_.join();
    }
    stop_.store(false, std::memory_order_release);
    running_.store(true, std::memory_order_release);
    try {
        handle_ = std::thread(&Thread::procedure, this);
    } catch (const std::system_error& e) {
        running_.store(false, std::memory_order_release);
        os::log() << "Thread::start failed " << e.what() << "\n";
        return false;
    }
    return true;
}

void Thread::procedure() {
    host_id_.store(platform::current_thread_id(), std::memory_order_release);
    run();
    running_.store(false, std::memory_order_release);
}

void Thread::wait() {
    std::lock_guard<std::mutex> guard(handle_mutex_);
    // A thread cannot wait for itself; and the handle is joined exactly once.
    if (!handle_.joinable() || handle_.get_id() == std::this_thread::get_id()) return;
    handle_.join();
}

bool Thread::set_priority(int level) {
    if (level < -2) level = -2;
    if (level > 2) level = 2;
    long id = host_id_.load(std::memory_order_acquire);
    bool ok = id != 0 && platform::set_thread_priority(id, level);
    if (!ok) os::log() << "Thread::set_priority refused level=" << level << "\n";
    return ok;
}

void Thread::suspend() {
    os::log() << "Thread::suspend() result=" << 0 << "\n";
    std::unique_lock<std::mutex> guard(park_mutex_);
    parked_ = true;
    park_changed_.wait(guard, [this] { return permit_; });
    permit_ = false;
    parked_ = false;
}

void Thread::resume() {
    int previous;
    {
        std::lock_guard<std::mutex> guard(park_mutex_);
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
