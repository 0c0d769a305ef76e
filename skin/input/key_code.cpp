#include "skin/input/key_code.h"

#include "core/text/text.h"

namespace {

const wchar_t* const names[key_code_count] = {
    L"None",  L"Shift",       L"Ctrl",       L"Alt",       L"Left",        L"Right",
    L"Up",    L"Down",        L"Esc",        L"Enter",     L"Space",       L"Backspace",
    L"Del",   L"Insert",      L"Home",       L"End",       L"PageDown",    L"PageUp",
    L"Tab",   L"ContextMenu", L"A",          L"B",         L"C",           L"D",
    L"E",     L"F",           L"G",          L"H",         L"I",           L"J",
    L"K",     L"L",           L"M",          L"N",         L"O",           L"P",
    L"Q",     L"R",           L"S",          L"T",         L"U",           L"V",
    L"W",     L"X",           L"Y",          L"Z",         L"0",           L"1",
    L"2",     L"3",           L"4",          L"5",         L"6",           L"7",
    L"8",     L"9",           L"*",          L"#",         L"CALL_MAKE",   L"CALL_END",
    L"SLIDE", L"SOFT_LEFT",   L"SOFT_RIGHT", L"VOLUME_UP", L"VOLUME_DOWN",
};

}  // namespace

const wchar_t* key_name(int code) {
    return code >= 0 && code < key_code_count ? names[code] : nullptr;
}

bool parse_key_name(const std::wstring& s, KeyCode& out) {
    for (int code = 0; code < key_code_count; ++code)
        if (s == names[code]) {
            out = KeyCode(code);
            return true;
        }
    return false;
}

KeyCode key_code_from_vk(unsigned vk) {
    if (vk >= '0' && vk <= '9')
        return KeyCode(KEY_0 + int(vk - '0'));
    if (vk >= 'A' && vk <= 'Z')
        return KeyCode(KEY_A + int(vk - 'A'));
    switch (vk) {
        case 8:   // back
        case 27:  // escape
            return KEY_BACKSPACE;
        case 9:
            return KEY_TAB;
        case 13:
            return KEY_ENTER;
        case 16:
            return KEY_SHIFT;
        case 17:
            return KEY_CTRL;
        case 18:
            return KEY_ALT;
        case 32:
            return KEY_SPACE;
        case 33:
            return KEY_PAGE_UP;
        case 34:
            return KEY_PAGE_DOWN;
        case 35:
            return KEY_END;
        case 36:
            return KEY_HOME;
        case 37:
            return KEY_LEFT;
        case 38:
            return KEY_UP;
        case 39:
            return KEY_RIGHT;
        case 40:
            return KEY_DOWN;
        case 45:
            return KEY_INSERT;
        case 46:
            return KEY_DEL;
        case 93:  // applications key
            return KEY_CONTEXT_MENU;
        case 112:  // F1, F2: the soft keys
            return KEY_SOFT_LEFT;
        case 113:
            return KEY_SOFT_RIGHT;
        case 114:  // F3, F4: the phone keys
            return KEY_CALL_MAKE;
        case 115:
            return KEY_CALL_END;
        case 117:  // F6, F7: volume
            return KEY_VOLUME_UP;
        case 118:
            return KEY_VOLUME_DOWN;
        case 119:  // F8, F9: the phone's star and hash
            return KEY_STAR;
        case 120:
            return KEY_HASH;
        default:
            return KEY_NONE;
    }
}

LogStream& operator<<(LogStream& log, KeyCode code) {
    if (const wchar_t* name = key_name(code))
        log << name;
    return log;
}
