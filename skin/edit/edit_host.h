#pragma once

namespace platform {
class NativeEditBox;
}

class EditElement;

// What an edit needs of the application: which edit has the keyboard, and
// the native edit box kept over the edit that types through it. The
// application is the one host of the process and installs itself with
// set_current; without a host no edit ever has the focus. GUI thread only.
class EditHost {
  public:
    virtual ~EditHost() = default;

    // The edit that has the focus, or null.
    virtual EditElement* focused_edit() const = 0;
    // Gives the focus to e, or takes it back with null; with create_box the
    // native edit box is shown over e.
    virtual void set_native_edit(EditElement* e, bool create_box) = 0;
    // Moves the native edit box over e when e has the focus.
    virtual void place_native_edit(EditElement* e) = 0;
    // The native edit box while one is shown, else null.
    virtual platform::NativeEditBox* native_box() = 0;

    // The process's host; null when none is installed.
    static EditHost* current();
    // Installs host (not owned); null removes it.
    static void set_current(EditHost* host);
};
