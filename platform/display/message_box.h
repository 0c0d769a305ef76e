#pragma once

#include <string>

// Telling the user something and waiting until they have read it: SDL's message
// box while a video driver with a screen is up, else the text on standard error
// (a headless run, SDL's dummy driver, or a box the host could not show).
namespace platform {

enum class MessageBoxIcon { information, warning, error };

// Blocks the calling thread until the box is closed. True when a box was shown,
// false when the text went to standard error.
bool show_message_box(const std::wstring& caption, const std::wstring& text,
                      MessageBoxIcon icon = MessageBoxIcon::information);

// Whether a message box is being shown now (from any thread).
bool message_box_showing();

}  // namespace platform
