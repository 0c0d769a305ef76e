#pragma once

#include <functional>
#include <string>
#include <vector>

// Telling the user something and waiting until they have read it: SDL's message
// box while a video driver with a screen is up, else the text on standard error
// (a headless run, SDL's dummy driver, or a box the host could not show).
//
// Every box asked for is recorded, so that tests can see what the program told
// its user; a test may also put its own wait in the place of the box, to act
// while the program is blocked in it as a user's box would keep it.
namespace platform {

enum class MessageBoxIcon { information, warning, error };

// Blocks the calling thread until the box is closed. True when a box was shown,
// false when the text went to standard error (or to the test's wait).
bool show_message_box(const std::wstring& caption, const std::wstring& text,
                      MessageBoxIcon icon = MessageBoxIcon::information);

// Whether a message box is being shown now (from any thread).
bool message_box_showing();

struct MessageBoxCall {
    std::wstring caption;
    std::wstring text;
};
// The boxes asked for since the last clear, oldest first. Thread-safe.
std::vector<MessageBoxCall> message_box_calls();
void clear_message_box_calls();

// Runs in the place of every later box, on the thread that asked for it, while
// message_box_showing() is true; an empty function brings the real box back.
void set_message_box_wait(std::function<void()> wait);

}  // namespace platform
