#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/active/program_exit.h"
#include "core/base/singleton.h"
#include "core/base/types.h"
#include "skin/animation/animation.h"
#include "skin/edit/edit_host.h"
#include "skin/framework/application_listener.h"
#include "skin/framework/screen_info.h"
#include "skin/input/input_event.h"
#include "skin/render/geometry.h"
#include "skin/render/render_surface.h"
#include "skin/text/font_handle.h"

class Element;
class EditElement;
class GameBase;

// The display as it is now: its size, orientation and dots per inch, the
// whole screen as its rectangle.
ScreenInfo measure_screen();

// The framework object the program talks to: the form stack, the picture
// behind a popup and the transition between two full-screen forms, and the
// window object (GameBase) that turns the host's window into frames and input.
// One per process, built on the entry point's stack; GUI thread only.
//
// The stack refers to its forms and owns none of them. Only the top form gets
// input, is laid out, updated and drawn; a popup is drawn over a dimmed
// snapshot (`back`) of the full-screen form below it, taken once when it
// opens. While a transition runs it alone is drawn, and input still goes to
// the top form. A frame is drawn only while the top form is dirty or has a
// layout pending, or a change forced a redraw.
//
// It is also the process's edit host: the edit with the keyboard and the native
// edit box over it (installed in the constructor, removed in the destructor).
class Application : public Singleton<Application>, public os::ProgramExit, public EditHost {
  public:
    explicit Application(const std::wstring& title);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False when the main window could not be made: run() then ends at once
    // with a non-zero code.
    bool has_window() const;
    // The message loop; its exit code (that of the quit, or 1 without a window).
    int run();
    // Ends the message loop at its next message.
    void quit() override;
    void minimize();
    void restore();
    void enter_display_mode(int orientation);
    void enter_window_mode(bool show_taskbar);
    void set_gapi_input(bool on);
    // Gives the keyboard to e (typing is painted window-style meanwhile), or
    // takes it back with null; with create_box the native edit box is shown
    // over e with its text, and each change typed into it reaches e.
    void set_native_edit(EditElement* e, bool create_box) override;
    EditElement* focused_edit() const override;
    // Moves the box over e when e has the keyboard.
    void place_native_edit(EditElement* e) override;
    platform::NativeEditBox* native_box() override;
    // Measures the display again; a changed one is stored (texts refreshed
    // first when it turned) and told to the listener.
    void resolution_changed();

    // A skin exception out of a frame, a paint or a dispatched message (a
    // timer's completion) has been caught and logged; what then happens is the
    // program's (the start-up controller ends it). Without a handler the loop
    // goes on.
    using SkinFailureHandler = std::function<void()>;
    void set_skin_failure_handler(SkinFailureHandler handler) {
        skin_failure_ = std::move(handler);
    }
    void on_skin_failure() const {
        if (skin_failure_)
            skin_failure_();
    }
    // The area the forms are laid out in.
    ScreenInfo client_rect() const;

    ApplicationListener* listener() const { return listener_; }
    void set_listener(ApplicationListener* listener) { listener_ = listener; }
    const std::wstring& title() const { return title_; }
    const FontHandle& default_font() const { return default_font_; }
    GameBase& window() { return *window_; }

    // --- the form stack ---
    struct FormEntry {
        Element* form;
        bool popup;
    };
    // Shows form full-screen or as a popup over what is there. A form already
    // on the stack is not pushed again: the top is only redrawn, one further
    // down is moved to the top.
    void show_form(Element* form, bool popup);
    // False when the form is not on the stack.
    bool close_form(Element* form);
    void update(double dt);
    // The top form wants drawing, or a change forced it, or (with
    // continue_flag) the last frame was needed.
    bool need_redraw(bool continue_flag) const;
    // One frame into target.
    void draw(RenderSurface& target);
    void on_touch_move(const TouchEvent& e);
    // The top form's answers; true (taken) with an empty stack.
    bool on_touch(const TouchEvent& e);
    bool on_key(const KeyEvent& e);
    bool on_char(const std::wstring& text);
    // At x 0 and y 0 with the client size.
    void layout_form(Element* form);
    // The form laid out and rendered into back.
    void snapshot_form(Element* form);
    // The highest full-screen entry, -1 when there is none.
    int top_fullscreen_index() const;

    const std::vector<FormEntry>& forms() const { return forms_; }
    const RenderSurface& back() const { return back_; }
    int dim() const { return dim_; }
    const Animation* transition() const { return transition_.get(); }
    bool redraw_forced() const { return redraw_forced_; }
    void force_redraw() { redraw_forced_ = true; }

    // Where nothing is drawn.
    Color background{0, 0, 0, 255};

  private:
    void draw_overlay(RenderSurface& target);
    void fill_background(RenderSurface& target);
    int index_of(const Element* form) const;

    ApplicationListener* listener_ = nullptr;
    SkinFailureHandler skin_failure_;
    std::wstring title_;
    std::vector<FormEntry> forms_;
    RenderSurface back_;
    int dim_ = 256;
    std::unique_ptr<Animation> transition_;
    Element* transition_form_ = nullptr;
    std::list<u32> frame_times_;
    std::unique_ptr<GameBase> window_;
    FontHandle default_font_;
    bool redraw_forced_ = true;
    bool redrawing_ = true;
};
