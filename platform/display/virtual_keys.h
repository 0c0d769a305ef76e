#pragma once

// The handheld's virtual key numbers that the host keyboard produces. The
// hardware keys of the device sit on function keys of the desktop keyboard:
// F1 and F2 are the soft keys, F3 and F4 make and end a call, F6 and F7 turn
// the volume up and down, F8 is "*" and F9 is "#". Ctrl+F1 to Ctrl+F4 and F5
// are the hardware buttons (platform/shell/hardware_buttons.h), which the
// shell takes. F12 is the layer's own: it saves the window's picture
// (main_window.h) and reaches no program.
namespace platform {

constexpr unsigned VK_BACK = 8;
constexpr unsigned VK_TAB = 9;
constexpr unsigned VK_RETURN = 13;
constexpr unsigned VK_SHIFT = 16;
constexpr unsigned VK_CONTROL = 17;
constexpr unsigned VK_MENU = 18;
constexpr unsigned VK_ESCAPE = 27;
constexpr unsigned VK_SPACE = 32;
constexpr unsigned VK_PRIOR = 33;
constexpr unsigned VK_NEXT = 34;
constexpr unsigned VK_END = 35;
constexpr unsigned VK_HOME = 36;
constexpr unsigned VK_LEFT = 37;
constexpr unsigned VK_UP = 38;
constexpr unsigned VK_RIGHT = 39;
constexpr unsigned VK_DOWN = 40;
constexpr unsigned VK_INSERT = 45;
constexpr unsigned VK_DELETE = 46;
// '0'..'9' are 48..57 and 'A'..'Z' 65..90.
constexpr unsigned VK_APPS = 93;
constexpr unsigned VK_F1 = 112;
constexpr unsigned VK_F2 = 113;
constexpr unsigned VK_F3 = 114;
constexpr unsigned VK_F4 = 115;
constexpr unsigned VK_F5 = 116;
constexpr unsigned VK_F6 = 117;
constexpr unsigned VK_F7 = 118;
constexpr unsigned VK_F8 = 119;
constexpr unsigned VK_F9 = 120;
constexpr unsigned VK_F12 = 123;

}  // namespace platform
