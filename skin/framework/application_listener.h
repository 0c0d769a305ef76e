#pragma once

#include <string>

class Element;
struct KeyEvent;

// The application's single listener (the start-up controller), told of what
// happens to the program's window. All calls on the GUI thread.
class ApplicationListener {
  public:
    // A second instance handed over its command line. True when the
    // listener took care of the window; otherwise (and by default) the main
    // window comes to the front.
    virtual bool on_other_instance_started(const std::wstring& command_line) {
        (void)command_line;
        return false;
    }
    // A request to close the main window; false keeps it open.
    virtual bool can_close() { return true; }
    // At the end of showing a form.
    virtual void on_form_shown(Element* form) { (void)form; }
    // At the start of closing a form known to be on the stack.
    virtual void on_form_closed(Element* form) { (void)form; }
    // After a changed display measurement has been stored.
    virtual void on_display_changed() {}
    virtual void on_help() {}
    virtual void on_deactivate() {}
    virtual void on_activate() {}
    // Every key-down and key-up, before the top form; true keeps it from the
    // form.
    virtual bool on_key(const KeyEvent& e) {
        (void)e;
        return false;
    }
    virtual ~ApplicationListener() = default;
};
