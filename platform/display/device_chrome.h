#pragma once

#include <string>
#include <vector>

// What the handheld's shell puts around a program's window: the menu bar with
// the soft keys, the task bar, the input panel (the on-screen keyboard) and the
// capture of the hardware keys for a full-screen program. A Linux desktop has
// none of them, so each call answers as a device without it would: there is no
// menu bar to make (the soft keys arrive as keys anyway), the task bar and the
// input panel button need no hiding, the input panel is never up, and the keys
// reach the window without being taken. Every call is recorded, so that tests
// can see what the program asked for. Thread-safe.
namespace platform {

// False: no menu bar; the height is then 0.
[[nodiscard]] bool create_menu_bar(int resource_id);
// The task bar and the input-panel button shown or hidden.
void set_full_screen(bool hide_task_bar, bool hide_input_button);
// Whether the input panel is up (never), and the wish to raise or lower it.
bool input_panel_up();
void set_input_panel_preference(bool up);
// Taking the hardware keys for a full-screen program, and giving them back.
void open_key_input();
void close_key_input();

// The calls since the last clear, one text each ("create_menu_bar 117",
// "set_full_screen 1 1", "input_panel_up", "set_input_panel_preference 0",
// "open_key_input", "close_key_input").
std::vector<std::string> device_chrome_calls();
void clear_device_chrome_calls();

}  // namespace platform
