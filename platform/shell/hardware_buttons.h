#pragma once

#include <string>

namespace platform {

// The hardware buttons of the simulated Pocket PC: one sub-key per button under
// the shell's key HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys, named after
// the button's virtual key ("40C1" is 0xC1), with the display name ("Name")
// and the command line the shell runs (the default value).

// The virtual keys of the application buttons 1 to 4 and the record button.
constexpr unsigned VK_APP1 = 0xC1;
constexpr unsigned VK_APP2 = 0xC2;
constexpr unsigned VK_APP3 = 0xC3;
constexpr unsigned VK_APP4 = 0xC4;
constexpr unsigned VK_APP5 = 0xC5;

// The sub-key of the shell's keys for a button's virtual key ("40C1").
std::wstring button_key_name(unsigned vk);

// The buttons a Pocket PC has out of the box, with their names and commands,
// made when the device has no shell keys yet (its first use); a device that
// has them keeps them as they are. False when they could not be written.
bool make_default_buttons();

// Runs the command bound to the button as the handheld's shell does: its first
// word is the device program, the others its arguments, started by argument
// vector (shell_execute). False when the button has no command or nothing could
// be started (the reason on standard error).
bool press_button(unsigned vk);

}  // namespace platform
