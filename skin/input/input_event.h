#pragma once

#include "core/base/types.h"

// A stylus event in absolute surface coordinates. A move carries only x, y
// and time; a press or release also the two flags.
struct TouchEvent {
    int x = 0;
    int y = 0;
    u32 time = 0;  // milliseconds
    bool pressed = false;
    // A release that did not come from the stylus: the capture was lost or
    // the form was hidden.
    bool cancelled = false;
};

// A key in the framework's key codes (0 None .. 64 VOLUME_DOWN).
struct KeyEvent {
    int code = 0;
    bool down = false;
    // The key was up before (not an auto-repeat); always true for a key up.
    bool first = true;
};
