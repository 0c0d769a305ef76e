#include "core/active/active_scheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <vector>

#include "core/active/application.h"
#include "core/active/timer.h"
#include "core/log/log.h"
#include "core/text/text.h"
#include "core/threads/critical_section.h"
#include "platform/messages/message_queue.h"
#include "platform/time/clock.h"

namespace {

// Ids are only for the messages of the consistency checks.
std::atomic<int> next_active_id{1};

constexpr unsigned kCompletionMessage = platform::WM_USER + 5;
constexpr std::uintptr_t kPlatformTimerId = 1;
// The system's own active objects complete inside DoCancel; one that does not is
// waited for this long before cancel gives up instead of hanging the GUI thread.
constexpr u32 kDefaultCancelWaitMs = 5000;

std::wstring number(long value) {
    return std::wstring() << value;
}

}  // namespace

CActive::CActive(int /*priority*/) : id_(next_active_id.fetch_add(1)) {}

CActive::~CActive() {
    if (is_active())
        os::gluck(L"CActive::~CActive()", L"Active object " + number(id_) + L" is already active");
}

void CActive::set_active() {
    os::scheduler().set_active(*this);
}

void CActive::notify() {
    os::scheduler().notify(*this);
}

void CActive::cancel() {
    if (is_active())
        os::scheduler().cancel(*this);
}

struct CActiveScheduler::Impl {
    CriticalSection lock;
    std::atomic<long> active_counter{0};
    std::list<CActive*> ready GUARDED_BY(lock);       // in the order of notification
    std::list<TimerActive*> timers GUARDED_BY(lock);  // in the order of arming
    platform::WindowId window = 0;
    std::atomic<u32> cancel_wait_ms{kDefaultCancelWaitMs};
};

CActiveScheduler::CActiveScheduler(const std::wstring& class_name)
    : impl_(std::make_unique<Impl>()) {
    impl_->window =
        platform::create_window(L"CActive" + class_name, [this](const platform::Message& m) {
            if (m.message == kCompletionMessage)
                process_actives();
            else if (m.message == platform::WM_TIMER)
                check_timers();
            return platform::default_window_procedure(m);
        });
}

CActiveScheduler::~CActiveScheduler() {
    long count = impl_->active_counter.load();
    if (count != 0)
        os::gluck(L"",
                  L"Some active objects still live while scheduler is terminating active_counter=" +
                      number(count));
    // Best effort at the end: the window goes with the thread.
    (void)platform::destroy_window(impl_->window);
}

void CActiveScheduler::set_active(CActive& object) {
    if (object.is_active())
        os::gluck(L"CActiveScheduler::set_active()",
                  L"Object " + number(object.id()) + L" is already active");
    object.active_.store(true, std::memory_order_release);
    impl_->active_counter.fetch_add(1);
}

void CActiveScheduler::notify(CActive& object) {
    if (!object.is_active())
        os::gluck(L"CActiveScheduler::notify()",
                  L"Active object " + number(object.id()) + L" is not active");
    Lock guard(impl_->lock);
    impl_->ready.push_back(&object);
    // The window lives as long as the scheduler.
    (void)platform::post_message(impl_->window, kCompletionMessage, 0, 0);
}

bool CActiveScheduler::process_actives() {
    for (;;) {
        CActive* object;
        {
            Lock guard(impl_->lock);
            if (impl_->ready.empty())
                break;
            object = impl_->ready.front();
            impl_->ready.pop_front();
        }
        if (!object->is_active())
            os::gluck(L"CActiveScheduler::process_actives()",
                      L"Active object " + number(object->id()) + L" is not marked active");
        object->active_.store(false, std::memory_order_release);
        impl_->active_counter.fetch_sub(1);
        object->RunL();
    }
    return true;
}

void CActiveScheduler::cancel(CActive& object) {
    object.DoCancel();
    using Clock = std::chrono::steady_clock;
    const auto give_up = Clock::now() + std::chrono::milliseconds(impl_->cancel_wait_ms.load());
    int completions_taken = 0;
    for (;;) {
        {
            Lock guard(impl_->lock);
            auto it = std::find(impl_->ready.begin(), impl_->ready.end(), &object);
            if (it != impl_->ready.end()) {
                impl_->ready.erase(it);
                object.active_.store(false, std::memory_order_release);
                impl_->active_counter.fetch_sub(1);
                break;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now());
        platform::Message m;
        platform::WaitResult result = platform::WaitResult::timeout;
        if (left.count() > 0)
            result =
                platform::wait_message(&m, impl_->window, kCompletionMessage, kCompletionMessage,
                                       static_cast<std::uint32_t>(left.count()));
        if (result == platform::WaitResult::message) {
            ++completions_taken;
            continue;
        }
        if (result == platform::WaitResult::quit) {
            // The wait took the loop's quit; give it back so that the loop still ends.
            platform::post_quit_message(static_cast<int>(m.wparam));
        } else if (result == platform::WaitResult::timeout) {
            os::log() << "CActiveScheduler::cancel() object " << object.id()
                      << " did not complete, still active\n";
        }
        break;
    }
    // The completions taken while waiting belong to other objects too.
    if (completions_taken > 0)
        (void)platform::post_message(impl_->window, kCompletionMessage, 0, 0);
}

void CActiveScheduler::check_timers() {
    // No timer set is as good as one killed.
    (void)platform::kill_timer(impl_->window, kPlatformTimerId);
    const u32 now = platform::tick_count();
    bool any_left = false;
    s32 least = 0;
    {
        Lock guard(impl_->lock);
        for (auto it = impl_->timers.begin(); it != impl_->timers.end();) {
            s32 remaining = static_cast<s32>((*it)->deadline() - now);
            if (remaining < 1) {
                notify(**it);
                it = impl_->timers.erase(it);
                continue;
            }
            least = any_left ? std::min(least, remaining) : remaining;
            any_left = true;
            ++it;
        }
    }
    // Whether any timer is left is its own flag: a long delay is no "none" mark.
    if (any_left)
        (void)platform::set_timer(impl_->window, kPlatformTimerId, static_cast<u32>(least));
}

void CActiveScheduler::add_timer(TimerActive& timer) {
    Lock guard(impl_->lock);
    impl_->timers.push_back(&timer);
}

void CActiveScheduler::set_cancel_wait_limit(u32 milliseconds) {
    impl_->cancel_wait_ms = milliseconds;
}

long CActiveScheduler::active_count() const {
    return impl_->active_counter.load();
}

namespace os {

CActiveScheduler& scheduler() {
    Application* application = Application::instance();
    if (!application)
        os::gluck(L"os::scheduler()", L"No application owns a scheduler");
    return application->scheduler();
}

}  // namespace os
