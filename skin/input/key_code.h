#pragma once

#include <string>

#include "core/files/streams.h"
#include "core/text/text.h"

// The framework's key codes: what a KeyEvent carries, what the skin key
// "bind_key" names and what the log writes. The names are exact and
// case-sensitive ("backspace" names no key).
enum KeyCode : int {
    KEY_NONE = 0,
    KEY_SHIFT = 1,
    KEY_CTRL = 2,
    KEY_ALT = 3,
    KEY_LEFT = 4,
    KEY_RIGHT = 5,
    KEY_UP = 6,
    KEY_DOWN = 7,
    KEY_ESC = 8,
    KEY_ENTER = 9,
    KEY_SPACE = 10,
    KEY_BACKSPACE = 11,
    KEY_DEL = 12,
    KEY_INSERT = 13,
    KEY_HOME = 14,
    KEY_END = 15,
    KEY_PAGE_DOWN = 16,
    KEY_PAGE_UP = 17,
    KEY_TAB = 18,
    KEY_CONTEXT_MENU = 19,
    KEY_A = 20,  // "A" .. "Z" are 20 .. 45
    KEY_0 = 46,  // "0" .. "9" are 46 .. 55
    KEY_STAR = 56,
    KEY_HASH = 57,
    KEY_CALL_MAKE = 58,
    KEY_CALL_END = 59,
    KEY_SLIDE = 60,
    KEY_SOFT_LEFT = 61,
    KEY_SOFT_RIGHT = 62,
    KEY_VOLUME_UP = 63,
    KEY_VOLUME_DOWN = 64,
};

// How many codes have names (0 .. key_code_count - 1).
constexpr int key_code_count = 65;

// The code's name; null for a code without one.
const wchar_t* key_name(int code);
// The code whose name is the whole of s into out; false, out untouched, when
// no name equals it.
bool parse_key_name(const std::wstring& s, KeyCode& out);
// The code of a platform virtual key (key down, key up, hot key); KEY_NONE for
// every key without one. The escape key arrives as "Backspace".
KeyCode key_code_from_vk(unsigned vk);

// The code's name, nothing for a code without one.
LogStream& operator<<(LogStream& log, KeyCode code);
