#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Thread message queues and hidden windows, as the system's code expects them of
// the handheld: every thread has one queue, created on its first use by that
// thread (asking for the thread's id is a use), so that whoever learns the id can
// post to it and no message is lost. A window belongs to the thread that created
// it; its messages go to that thread's queue and are handed to its procedure by
// dispatch_message on that thread. Posting works from any thread; getting,
// peeking, dispatching, timers and destroying a window work on the owning thread.
//
// Timers produce WM_TIMER (wparam = the timer's id) when a get or peek finds no
// posted message: one per timer however late it is, again every period until it
// is killed. Their time comes from the platform clock, so a test that installs
// the manual clock advances it and calls pump_messages().
namespace platform {

constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_USER = 0x0400;

// 0 is no window (a thread message) and no thread.
using WindowId = std::uint32_t;
using ThreadId = std::uint32_t;

struct Message {
    WindowId window = 0;
    unsigned message = WM_NULL;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    std::uint32_t time = 0;  // tick count when it was posted or generated
};

// A window procedure; its result is the result of dispatch_message.
using WindowProcedure = std::function<std::intptr_t(const Message&)>;

// The calling thread's id for thread messages (not the host's thread id); makes
// its queue on the first call.
ThreadId message_thread_id();

// A window of the calling thread that is never shown; name is for the log only.
// 0 when the procedure is empty.
[[nodiscard]] WindowId create_window(const std::wstring& name, WindowProcedure procedure);
// Only the owning thread may destroy a window. Its queued messages and its timers
// go with it; posting to it afterwards fails. A window still alive when its thread
// ends is destroyed then.
[[nodiscard]] bool destroy_window(WindowId window);
bool is_window(WindowId window);
// The owner of a live window, else 0.
ThreadId window_thread(WindowId window);

// From any thread. False when the window or thread does not exist (any more).
[[nodiscard]] bool post_message(WindowId window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam);
[[nodiscard]] bool post_thread_message(ThreadId thread, unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam);
// Asks the calling thread's loop to end: once no posted message passes a get's
// filters, the get returns WM_QUIT (wparam = exit_code) whatever its filters are.
void post_quit_message(int exit_code);

// The filters: window 0 takes every message of the calling thread, another window
// only its own; first = last = 0 takes every number, else first..last inclusive.
// Posted messages come in the order of posting, then the quit, then due timers.

// Waits until a message passes the filters. False when it is WM_QUIT (which is
// then taken) or when the filter names a window that this thread does not own
// (that message is never coming).
[[nodiscard]] bool get_message(Message* out, WindowId window, unsigned first, unsigned last);
// get_message with a limit: waits at most timeout_ms milliseconds of real time
// (not of the platform clock: it bounds how long a thread may hang).
enum class WaitResult { message, quit, timeout, failed };
WaitResult wait_message(Message* out, WindowId window, unsigned first, unsigned last,
                        std::uint32_t timeout_ms);
// Does not wait; true when a message passed the filters, removed when remove.
[[nodiscard]] bool peek_message(Message* out, WindowId window, unsigned first, unsigned last,
                                bool remove);
// Hands the message to its window's procedure (on this, the owning, thread); 0
// for a thread message or a window that has gone.
std::intptr_t dispatch_message(const Message& message);
// What a procedure returns for a message it leaves alone.
std::intptr_t default_window_procedure(const Message& message);

// (Re)arms timer id of a window of the calling thread to fire every elapse_ms
// milliseconds (at least 1) from now. False for another thread's or a dead window.
[[nodiscard]] bool set_timer(WindowId window, std::uintptr_t timer_id, std::uint32_t elapse_ms);
// False when no such timer was armed.
[[nodiscard]] bool kill_timer(WindowId window, std::uintptr_t timer_id);

// For tests and idle loops: gets and dispatches the calling thread's messages and
// due timers until none is left; a pending quit stays queued and stops it. The
// number of messages dispatched.
std::size_t pump_messages();
// Whether the calling thread's queue holds a quit that nobody took yet.
bool quit_pending();

}  // namespace platform
