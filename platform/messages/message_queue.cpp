#include "platform/messages/message_queue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/system/mutex.h"
#include "platform/time/clock.h"

namespace platform {
namespace {

// Without a timer due, a waiting get looks at the clock again this often, so that
// a test's manual clock, which wakes nobody, still lets its timers fire.
constexpr std::chrono::milliseconds kClockRecheck{20};

struct TimerEntry {
    WindowId window;
    std::uintptr_t id;
    std::uint32_t elapse;
    std::uint32_t deadline;
};

// One lock for every queue and window: the traffic is a few messages per frame,
// and one lock keeps posting, destroying and thread ends simple to reason about.
Mutex& queues_lock() {
    // Never destroyed: threads may end (and give back their queues) after the
    // static objects of the program are gone.
    static Mutex* instance = new Mutex;
    return *instance;
}

struct Queue {
    explicit Queue(ThreadId owner) : id(owner) {}
    const ThreadId id;
    std::deque<Message> posted GUARDED_BY(queues_lock());
    std::vector<TimerEntry> timers GUARDED_BY(queues_lock());  // in the order of arming
    bool quit GUARDED_BY(queues_lock()) = false;
    int exit_code GUARDED_BY(queues_lock()) = 0;
    std::condition_variable changed;
};

struct WindowRecord {
    ThreadId thread;
    std::wstring name;
    std::shared_ptr<const WindowProcedure> procedure;
};

struct Registry {
    std::unordered_map<ThreadId, std::shared_ptr<Queue>> queues GUARDED_BY(queues_lock());
    std::unordered_map<WindowId, WindowRecord> windows GUARDED_BY(queues_lock());
    ThreadId next_thread GUARDED_BY(queues_lock()) = 1;
    WindowId next_window GUARDED_BY(queues_lock()) = 1;
};

Registry& registry() {
    // Never destroyed, like its lock.
    static Registry* instance = new Registry;
    return *instance;
}

void release_queue(ThreadId id);

// The calling thread's queue lives as long as the thread.
struct QueueHolder {
    std::shared_ptr<Queue> queue;
    ~QueueHolder() {
        if (queue)
            release_queue(queue->id);
    }
};

thread_local QueueHolder holder;

std::uint32_t now() {
    return tick_count();
}

bool is_due(const TimerEntry& timer, std::uint32_t at) {
    return static_cast<std::int32_t>(timer.deadline - at) <= 0;
}

Queue& own_queue_locked(Registry& reg) REQUIRES(queues_lock()) {
    if (!holder.queue) {
        ThreadId id = reg.next_thread++;
        holder.queue = std::make_shared<Queue>(id);
        reg.queues[id] = holder.queue;
    }
    return *holder.queue;
}

void release_queue(ThreadId id) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    reg.queues.erase(id);
    for (auto it = reg.windows.begin(); it != reg.windows.end();) {
        if (it->second.thread == id)
            it = reg.windows.erase(it);
        else
            ++it;
    }
}

bool passes(const Message& m, WindowId window, unsigned first, unsigned last) {
    if (window != 0 && m.window != window)
        return false;
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

enum class Taken { nothing, message, quit };

// Whether the message found leaves the queue, or stays for the next look.
enum class Removal { remove, keep };
// What a pending quit does: it is handed out like any message, or it stays
// queued and only its presence is told (Taken::quit, out untouched).
enum class QuitHandling { take, leave };

Taken take_locked(Queue& queue, Message* out, WindowId window, unsigned first, unsigned last,
                  Removal removal, QuitHandling quit_handling) REQUIRES(queues_lock()) {
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!passes(*it, window, first, last))
            continue;
        *out = *it;
        if (removal == Removal::remove)
            queue.posted.erase(it);
        return Taken::message;
    }
    if (queue.quit) {
        if (quit_handling == QuitHandling::leave)
            return Taken::quit;
        *out = Message{};
        out->message = WM_QUIT;
        out->wparam = static_cast<std::uintptr_t>(queue.exit_code);
        out->time = now();
        if (removal == Removal::remove)
            queue.quit = false;
        return Taken::quit;
    }
    std::uint32_t at = now();
    for (TimerEntry& timer : queue.timers) {
        Message m;
        m.window = timer.window;
        m.message = WM_TIMER;
        m.wparam = timer.id;
        m.time = at;
        if (!is_due(timer, at) || !passes(m, window, first, last))
            continue;
        *out = m;
        if (removal == Removal::remove)
            timer.deadline = at + timer.elapse;
        return Taken::message;
    }
    return Taken::nothing;
}

bool owns_window_locked(Registry& reg, const Queue& queue, WindowId window)
    REQUIRES(queues_lock()) {
    auto it = reg.windows.find(window);
    return it != reg.windows.end() && it->second.thread == queue.id;
}

bool post_locked(Registry& reg, ThreadId thread, const Message& m) REQUIRES(queues_lock()) {
    auto it = reg.queues.find(thread);
    if (it == reg.queues.end())
        return false;
    it->second->posted.push_back(m);
    it->second->changed.notify_all();
    return true;
}

}  // namespace

ThreadId message_thread_id() {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    return own_queue_locked(reg).id;
}

WindowId create_window(const std::wstring& name, WindowProcedure procedure) {
    if (!procedure)
        return 0;
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    Queue& queue = own_queue_locked(reg);
    WindowId id = reg.next_window++;
    if (id == 0)
        id = reg.next_window++;  // after a wrap
    reg.windows[id] =
        WindowRecord{queue.id, name, std::make_shared<const WindowProcedure>(std::move(procedure))};
    return id;
}

bool destroy_window(WindowId window) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    Queue& queue = own_queue_locked(reg);
    if (!owns_window_locked(reg, queue, window))
        return false;
    reg.windows.erase(window);
    queue.posted.erase(std::remove_if(queue.posted.begin(), queue.posted.end(),
                                      [&](const Message& m) { return m.window == window; }),
                       queue.posted.end());
    queue.timers.erase(std::remove_if(queue.timers.begin(), queue.timers.end(),
                                      [&](const TimerEntry& t) { return t.window == window; }),
                       queue.timers.end());
    return true;
}

bool is_window(WindowId window) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    return reg.windows.count(window) != 0;
}

ThreadId window_thread(WindowId window) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    auto it = reg.windows.find(window);
    return it == reg.windows.end() ? 0 : it->second.thread;
}

bool post_message(WindowId window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    auto it = reg.windows.find(window);
    if (it == reg.windows.end())
        return false;
    return post_locked(reg, it->second.thread, Message{window, message, wparam, lparam, now()});
}

bool post_thread_message(ThreadId thread, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    return post_locked(reg, thread, Message{0, message, wparam, lparam, now()});
}

void post_quit_message(int exit_code) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    Queue& queue = own_queue_locked(reg);
    queue.quit = true;
    queue.exit_code = exit_code;
}

namespace {

WaitResult wait_locked(MutexLock& guard, Message* out, WindowId window, unsigned first,
                       unsigned last, const std::chrono::milliseconds* limit)
    REQUIRES(queues_lock()) {
    Registry& reg = registry();
    Queue& queue = own_queue_locked(reg);
    auto give_up =
        std::chrono::steady_clock::now() + (limit ? *limit : std::chrono::milliseconds(0));
    for (;;) {
        if (window != 0 && !owns_window_locked(reg, queue, window))
            return WaitResult::failed;
        switch (take_locked(queue, out, window, first, last, Removal::remove, QuitHandling::take)) {
            case Taken::message:
                return WaitResult::message;
            case Taken::quit:
                return WaitResult::quit;
            case Taken::nothing:
                break;
        }
        auto wake = std::chrono::steady_clock::time_point::max();
        if (!queue.timers.empty()) {
            std::uint32_t at = now();
            std::int64_t least = kClockRecheck.count();
            for (const TimerEntry& timer : queue.timers)
                least =
                    std::min<std::int64_t>(least, static_cast<std::int32_t>(timer.deadline - at));
            wake = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(std::max<std::int64_t>(least, 1));
        }
        if (limit) {
            if (std::chrono::steady_clock::now() >= give_up)
                return WaitResult::timeout;
            wake = std::min(wake, give_up);
        }
        if (wake == std::chrono::steady_clock::time_point::max())
            guard.wait(queue.changed);
        else
            guard.wait_until(queue.changed, wake);
    }
}

}  // namespace

bool get_message(Message* out, WindowId window, unsigned first, unsigned last) {
    MutexLock guard(queues_lock());
    return wait_locked(guard, out, window, first, last, nullptr) == WaitResult::message;
}

WaitResult wait_message(Message* out, WindowId window, unsigned first, unsigned last,
                        std::uint32_t timeout_ms) {
    MutexLock guard(queues_lock());
    std::chrono::milliseconds limit(timeout_ms);
    return wait_locked(guard, out, window, first, last, &limit);
}

bool peek_message(Message* out, WindowId window, unsigned first, unsigned last, bool remove) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    Queue& queue = own_queue_locked(reg);
    if (window != 0 && !owns_window_locked(reg, queue, window))
        return false;
    const Removal removal = remove ? Removal::remove : Removal::keep;
    return take_locked(queue, out, window, first, last, removal, QuitHandling::take) !=
           Taken::nothing;
}

std::intptr_t dispatch_message(const Message& message) {
    std::shared_ptr<const WindowProcedure> procedure;
    {
        Registry& reg = registry();
        MutexLock guard(queues_lock());
        Queue& queue = own_queue_locked(reg);
        auto it = reg.windows.find(message.window);
        if (it == reg.windows.end() || it->second.thread != queue.id)
            return 0;
        procedure = it->second.procedure;
    }
    // Outside the lock: the procedure may post, arm timers or destroy windows.
    return (*procedure)(message);
}

std::intptr_t default_window_procedure(const Message&) {
    return 0;
}

bool set_timer(WindowId window, std::uintptr_t timer_id, std::uint32_t elapse_ms) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    Queue& queue = own_queue_locked(reg);
    if (!owns_window_locked(reg, queue, window))
        return false;
    std::uint32_t elapse = std::max<std::uint32_t>(elapse_ms, 1);
    TimerEntry entry{window, timer_id, elapse, now() + elapse};
    for (TimerEntry& timer : queue.timers) {
        if (timer.window == window && timer.id == timer_id) {
            timer = entry;
            return true;
        }
    }
    queue.timers.push_back(entry);
    return true;
}

bool kill_timer(WindowId window, std::uintptr_t timer_id) {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    Queue& queue = own_queue_locked(reg);
    auto it = std::find_if(queue.timers.begin(), queue.timers.end(), [&](const TimerEntry& t) {
        return t.window == window && t.id == timer_id;
    });
    if (it == queue.timers.end())
        return false;
    queue.timers.erase(it);
    return true;
}

std::size_t pump_messages() {
    std::size_t count = 0;
    for (;;) {
        Message m;
        {
            Registry& reg = registry();
            MutexLock guard(queues_lock());
            Queue& queue = own_queue_locked(reg);
            if (take_locked(queue, &m, 0, 0, 0, Removal::remove, QuitHandling::leave) !=
                Taken::message)
                return count;
        }
        dispatch_message(m);
        ++count;
    }
}

bool quit_pending() {
    Registry& reg = registry();
    MutexLock guard(queues_lock());
    return own_queue_locked(reg).quit;
}

}  // namespace platform
