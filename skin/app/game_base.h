#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/active/application.h"
#include "core/base/types.h"
#include "platform/display/display.h"
#include "platform/display/main_window.h"
#include "platform/edit/native_edit_box.h"
#include "platform/instance/instance_channel.h"
#include "platform/messages/message_queue.h"
#include "skin/framework/screen_info.h"
#include "skin/render/render_surface.h"

class Application;
class EditElement;

// The window object of the application shell: the main window, the message
// loop, the window procedure and the display. It has two ways of showing a
// frame: display mode, where the loop runs a frame whenever the queue is
// empty (then sleeps 10 ms) and presents it through the display, and window
// mode, where a 40 ms timer advances the forms and asks for a paint. Inactive
// or without a display the loop waits for messages and costs nothing.
//
// Owned by the Application, which it calls for every frame and input event;
// GUI thread only. When the main window cannot be made it lets go of the
// single-instance lock, so that a later start is not kept waiting for a
// program nobody sees, and the Application's run ends at once.
//
// While an edit types through the native edit box, the characters and the
// editing keys go to the box (as the handheld's focused edit control takes
// them), and every change of its text is handed to that edit.
class GameBase : public os::Application, private platform::EditBoxListener {
  public:
    GameBase(::Application& app, const std::wstring& title);
    ~GameBase() override;

    bool has_window() const { return window_ != nullptr; }
    // Until WM_QUIT; its exit code.
    int message_loop();
    // One frame of display mode: the time since the last tick clamped to
    // 0.001..0.1 s, the update, and a drawn and presented frame when one is
    // needed. With skip_if_same_ms nothing happens in the millisecond of the
    // last tick.
    void tick(bool skip_if_same_ms);
    // What the window procedure does with one message.
    std::intptr_t window_procedure(const platform::Message& m);

    void quit();
    void minimize();
    void restore();
    void enter_display_mode(int orientation);
    void enter_window_mode(bool show_taskbar);
    void set_gapi_input(bool on);
    void set_native_edit(EditElement* e, bool create_box);
    EditElement* focused_edit() const { return focused_edit_; }
    void place_native_edit(EditElement* e);
    // The box while one exists, else null.
    platform::NativeEditBox* native_box() { return edit_box_.get(); }
    ScreenInfo client_rect() const;
    void resolution_changed();
    // Whether the input panel was up when typing last ended ("SIPPreference").
    bool sip_preference() const { return sip_preference_; }

    platform::WindowId hwnd() const { return hwnd_; }
    platform::MainWindow* main_window() { return window_.get(); }
    platform::Display* display() { return display_.get(); }
    bool window_mode() const { return window_mode_; }
    bool inactive() const { return inactive_; }
    const ScreenInfo& screen() const { return screen_; }

    // The timer of window mode's frames.
    static constexpr std::uintptr_t kFrameTimer = 1;
    static constexpr std::uint32_t kFrameTimerMs = 40;
    // Hands one queued command line of another start to the listener.
    static constexpr unsigned kCommandLineMessage = platform::WM_USER + 34;
    // Where the stylus was last lifted while no lift is known.
    static constexpr int kNoRelease = -1000000;
    // The setting changes after which the display is measured again: a reset,
    // the work area, the input panel.
    static constexpr std::uintptr_t kSettingChangeReset = 0x3002;
    static constexpr std::uintptr_t kSettingWorkArea = 47;
    static constexpr std::uintptr_t kSettingInputPanel = 224;

  private:
    // The frame time of now, clamped, with last_tick_ moved on.
    double advance_clock(std::uint32_t now);
    // Dispatches msg_; a skin exception out of it is the program's failure.
    void dispatch();
    void paint();
    void key(const platform::Message& m, bool down);
    // The window procedure's handlers, one a message; those that return give
    // the procedure's result, the others leave it to the default procedure.
    std::intptr_t on_destroy();
    void on_activate(bool active);
    std::intptr_t on_paint();
    void on_setting_change(std::uintptr_t what);
    // The listener may keep the window open.
    std::intptr_t on_close();
    // Another start's command line, queued and handed on by a posted message.
    std::intptr_t on_copy_data();
    std::intptr_t on_command_line_message();
    void on_help();
    std::intptr_t on_key_down(const platform::Message& m);
    std::intptr_t on_char(const platform::Message& m);
    // Window mode's frame.
    std::intptr_t on_timer(std::uintptr_t timer);
    void on_stylus_move(const platform::Message& m);
    void on_stylus_down(const platform::Message& m);
    void on_stylus_up(const platform::Message& m);
    // The stylus's release, or a press cancelled when no release came first.
    void on_capture_changed(const platform::Message& m);
    void on_hotkey(const platform::Message& m);
    void create_display();
    void on_edit_box_changed() override;
    // The box over e's rectangle in e's colours, holding e's text.
    void show_edit_box(EditElement* e);
    // The character or editing key went to the shown box.
    bool edit_box_takes_char(std::uintptr_t c);
    bool edit_box_takes_key(std::uintptr_t vk);

    ::Application& app_;
    platform::Message msg_;
    platform::WindowId hwnd_ = 0;
    std::unique_ptr<platform::MainWindow> window_;
    std::unique_ptr<platform::InstanceServer> server_;
    bool inactive_ = false;
    int release_x_ = kNoRelease;
    int release_y_ = kNoRelease;
    EditElement* focused_edit_ = nullptr;
    std::unique_ptr<platform::NativeEditBox> edit_box_;
    bool sip_preference_ = false;
    std::uint32_t last_tick_ = 0;
    std::unique_ptr<platform::Display> display_;
    bool window_mode_ = true;
    bool show_taskbar_ = true;
    bool gapi_input_ = true;
    int orientation_ = 0;
    // The frame drawn for the display or a paint.
    RenderSurface frame_;
    std::deque<std::wstring> command_lines_;
    ScreenInfo screen_;
};
