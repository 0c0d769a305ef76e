#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/pixel_buffer.h"

// The handheld's native one-line edit box, which the application keeps over an
// edit element while the user types into it. Linux has no such control: the
// box here is a text buffer of our own with a caret and a selection, fed with
// the characters that the window posts (SDL's text input arrives as WM_CHAR)
// and the editing keys, and painted into the back buffer in the colours the
// element gives. Every change of its text raises the text-changed
// notification, as the handheld's box reports EN_CHANGE, also a change made
// through set_text.
//
// GUI thread only; the box never calls its listener from a paint.
namespace platform {

struct EditBoxRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class EditBoxListener {
  public:
    virtual ~EditBoxListener() = default;
    virtual void on_edit_box_changed() = 0;
};

class NativeEditBox {
  public:
    virtual ~NativeEditBox() = default;

    // Shows the box over rect (with the input panel where the host has one);
    // hide takes it away. Text and colours stay.
    virtual void show(const EditBoxRect& rect) = 0;
    virtual void hide() = 0;
    virtual bool is_shown() const = 0;
    virtual void move(const EditBoxRect& rect) = 0;
    virtual EditBoxRect rect() const = 0;

    // RGB565 colours of the text and caret, and of the background.
    virtual void set_colors(std::uint16_t text, std::uint16_t background) = 0;
    // Replaces the text, puts the caret at its end and notifies.
    virtual void set_text(const std::wstring& text) = 0;
    virtual const std::wstring& text() const = 0;
    // As the select message: characters start up to end; an end of -1 runs to
    // the end of the text, a start of -1 selects nothing and leaves the caret.
    virtual void set_selection(int start, int end) = 0;
    virtual int selection_start() const = 0;
    virtual int selection_end() const = 0;

    // A typed character: printable ones replace the selection, backspace (8)
    // deletes the selection or the character before the caret; other control
    // characters (return, tab, escape) do nothing. True when it was taken.
    virtual bool on_char(wchar_t c) = 0;
    // The editing keys (virtual keys): left, right, home, end, delete. True
    // when taken.
    virtual bool on_key(unsigned virtual_key) = 0;

    // The box's background, and its caret where measure (the width in pixels
    // of a prefix of the text) places it; the owner draws the text itself.
    virtual void paint(PixelBuffer& target,
                       const std::function<int(const std::wstring&)>& measure) const = 0;
};

// The host's box; the listener is not owned and may be null.
std::unique_ptr<NativeEditBox> make_native_edit_box(EditBoxListener* listener);

}  // namespace platform
