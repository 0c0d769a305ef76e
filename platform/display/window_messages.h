#pragma once

#include <cstdint>

#include "platform/messages/message_queue.h"

// The messages that the main window's procedure receives, in the numbers the
// system's window code dispatches on, and how their parameters are packed. The
// host window (main_window.h) turns the host's events into these and posts them
// to the window it serves, so that input, focus, close and paint requests come
// through the GUI thread's queue in the order they happened.
namespace platform {

constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
// wparam: 1 active, 0 inactive.
constexpr unsigned WM_ACTIVATE = 0x0006;
// The window's picture must be drawn again (exposed, or invalidated).
constexpr unsigned WM_PAINT = 0x000F;
// The user asked to close the window.
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_SETTINGCHANGE = 0x001A;
// The command line of a second start of the program (wparam 0); the text itself
// waits in the instance server (instance/instance_server.h).
constexpr unsigned WM_COPYDATA = 0x004A;
constexpr unsigned WM_HELP = 0x0053;
// wparam: the virtual key (virtual_keys.h); lparam: key_flags.
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
// wparam: one character (a code point); lparam: key_flags of its key.
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_COMMAND = 0x0111;
// lparam: pack_point in screen pixels of the device.
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
// The window lost the stylus capture: released by the window, or taken away.
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
// A hardware key taken by the program: lparam's high word is the virtual key,
// kHotKeyUp in its low word marks the release.
constexpr unsigned WM_HOTKEY = 0x0312;
constexpr std::intptr_t kHotKeyUp = 0x1000;

// A point as the low (x) and high (y) signed 16-bit words of lparam.
constexpr std::intptr_t pack_point(int x, int y) {
    return static_cast<std::intptr_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                                      static_cast<std::uint32_t>(static_cast<std::uint16_t>(y))
                                          << 16);
}
constexpr int point_x(std::intptr_t lparam) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(lparam) & 0xFFFF);
}
constexpr int point_y(std::intptr_t lparam) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(lparam) >> 16) & 0xFFFF);
}

// The key flags of lparam: a repeat count of 1 in the low word, bit 30 set when
// the key was already down (an auto-repeat, and every release), bit 31 set on a
// release.
constexpr std::intptr_t kKeyWasDown = std::intptr_t{1} << 30;
constexpr std::intptr_t kKeyReleased = static_cast<std::intptr_t>(std::uint32_t{1} << 31);
constexpr std::intptr_t key_flags(bool down, bool repeat) {
    return 1 | ((!down || repeat) ? kKeyWasDown : 0) | (down ? 0 : kKeyReleased);
}

}  // namespace platform
