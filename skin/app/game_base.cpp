#include "skin/app/game_base.h"

#include <algorithm>
#include <cstring>

#include "core/active/single_instance.h"
#include "core/log/log.h"
#include "core/registry/registry.h"
#include "core/text/text.h"
#include "core/threads/thread.h"
#include "platform/device/device_config.h"
#include "platform/display/device_chrome.h"
#include "platform/display/virtual_keys.h"
#include "platform/display/window_messages.h"
#include "platform/registry/registry_store.h"
#include "platform/time/clock.h"
#include "skin/app/application.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/color_element.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/input/key_code.h"
#include "skin/text/refreshable.h"

namespace {

const wchar_t* const kPreferenceKey = L"HKEY_CURRENT_USER\\Software\\DORV";
const wchar_t* const kSipPreference = L"SIPPreference";

}  // namespace

ScreenInfo measure_screen() {
    ScreenInfo s;
    const auto config = platform::device_config();
    s.width = config->screen_width;
    s.height = config->screen_height;
    s.dpi = config->dpi;
    s.rect = {0, 0, s.width, s.height};
    // The device's screen does not turn.
    s.orientation = 0;
    return s;
}

GameBase::GameBase(::Application& app, const std::wstring& title)
    : os::Application(title), app_(app) {
    last_tick_ = platform::tick_count();
    screen_ = measure_screen();
    // A missing preference keeps the default.
    (void)os::reg_get_bool(kPreferenceKey, kSipPreference, &sip_preference_);
    os::log() << platform::tick_count() << " GameBase 0\n";
    hwnd_ = platform::create_window(
        class_name(), [this](const platform::Message& m) { return window_procedure(m); });
    window_ = platform::MainWindow::create(title, screen_.width, screen_.height, hwnd_);
    if (!window_) {
        // Nobody would ever see this program, and a later start would wait
        // for it: let go of the lock and end.
        os::log() << "GameBase: the main window cannot be made\n";
        os::show_running_instance_close_bracket();
        return;
    }
    os::log() << platform::tick_count() << " GameBase 5\n";
    server_ = os::listen_for_other_instances(title, hwnd_);
    // From here on a second start finds this window.
    os::show_running_instance_close_bracket();
    (void)platform::set_timer(hwnd_, kFrameTimer, kFrameTimerMs);
}

GameBase::~GameBase() {
    (void)platform::kill_timer(hwnd_, kFrameTimer);
    server_.reset();
    edit_box_.reset();
    command_lines_.clear();
    display_.reset();
    window_.reset();
    if (hwnd_)
        (void)platform::destroy_window(hwnd_);
}

int GameBase::message_loop() {
    for (;;) {
        if (window_)
            window_->pump_events();
        platform::RegistryStore::instance().poll();
        if (inactive_ || !display_) {
            // Waits, but not so long that the host's events and the
            // registry's watches are kept back.
            switch (platform::wait_message(&msg_, 0, 0, 0, 10)) {
                case platform::WaitResult::quit:
                    return static_cast<int>(msg_.wparam);
                case platform::WaitResult::message:
                    dispatch();
                    break;
                case platform::WaitResult::timeout:
                case platform::WaitResult::failed:
                    break;
            }
            continue;
        }
        if (platform::peek_message(&msg_, 0, 0, 0, true)) {
            if (msg_.message == platform::WM_QUIT)
                return static_cast<int>(msg_.wparam);
            dispatch();
            continue;
        }
        tick(false);
        os::sleep(0.01);
    }
}

void GameBase::dispatch() {
    // A timer's completion (a screen built by the start-up's timer) or an
    // input handler that finds the skin lacking ends up here.
    const platform::Message m = msg_;
    if (!run_catching_skin_exceptions("GameBase::dispatch", [&] { platform::dispatch_message(m); }))
        app_.on_skin_failure();
}

double GameBase::advance_clock(std::uint32_t now) {
    const double dt = std::clamp(static_cast<std::uint32_t>(now - last_tick_) * 0.001, 0.001, 0.1);
    last_tick_ = now;
    return dt;
}

void GameBase::tick(bool skip_if_same_ms) {
    const std::uint32_t now = platform::tick_count();
    if (skip_if_same_ms && now == last_tick_)
        return;
    const double dt = advance_clock(now);
    // A skin that lacks what a screen needs costs a log line, not the program.
    const bool drawn = run_catching_skin_exceptions("GameBase::tick", [&] {
        app_.update(dt);
        if (!app_.need_redraw(true) || !display_ || !display_->begin_frame())
            return;
        platform::PixelBuffer& back = display_->back_buffer();
        frame_.recreate({back.width(), back.height()});
        app_.draw(frame_);
        const Surface* s = frame_.surface();
        for (int y = 0; y < back.height() && s; ++y)
            std::memcpy(reinterpret_cast<std::uint8_t*>(back.pixels()) + y * back.pitch(),
                        s->row(y), static_cast<std::size_t>(back.width()) * 2);
        (void)display_->present();
    });
    if (!drawn)
        app_.on_skin_failure();
}

void GameBase::paint() {
    if (!window_)
        return;
    window_->validate();
    const ScreenInfo r = client_rect();
    // A window of no size has nothing to show.
    if (r.rect.w <= 0 || r.rect.h <= 0)
        return;
    frame_.recreate({r.rect.w, r.rect.h});
    if (!run_catching_skin_exceptions("GameBase::paint", [&] { app_.draw(frame_); })) {
        app_.on_skin_failure();
        return;
    }
    const Surface* s = frame_.surface();
    if (s)
        (void)window_->present(s->pixels(), s->pitch(), s->width(), s->height());
}

void GameBase::key(const platform::Message& m, bool down) {
    KeyEvent e;
    e.code = key_code_from_vk(static_cast<unsigned>(m.wparam));
    e.down = down;
    e.first = !down || (m.lparam & platform::kKeyWasDown) == 0;
    os::log() << (down ? "WM_KEYDOWN = " : "WM_KEYUP = ") << static_cast<u32>(m.wparam) << "("
              << key_name(e.code) << ")"
              << " lParam=" << static_cast<s64>(m.lparam) << " ticks=" << platform::tick_count()
              << "\n";
    ApplicationListener* listener = app_.listener();
    if (!listener || !listener->on_key(e))
        app_.on_key(e);
}

std::intptr_t GameBase::window_procedure(const platform::Message& m) {
    using namespace platform;
    msg_ = m;
    switch (m.message) {
        case WM_DESTROY:
            return on_destroy();
        case WM_ACTIVATE:
            on_activate(m.wparam != 0);
            break;
        case WM_PAINT:
            return on_paint();
        case WM_SETTINGCHANGE:
            on_setting_change(m.wparam);
            break;
        case WM_CLOSE:
            return on_close();
        case WM_COPYDATA:
            return on_copy_data();
        case kCommandLineMessage:
            return on_command_line_message();
        case WM_HELP:
            on_help();
            break;
        case WM_KEYDOWN:
            return on_key_down(m);
        case WM_KEYUP:
            key(m, false);
            break;
        case WM_CHAR:
            return on_char(m);
        case WM_TIMER:
            return on_timer(m.wparam);
        case WM_MOUSEMOVE:
            on_stylus_move(m);
            break;
        case WM_LBUTTONDOWN:
            on_stylus_down(m);
            break;
        case WM_LBUTTONUP:
            on_stylus_up(m);
            break;
        case WM_CAPTURECHANGED:
            on_capture_changed(m);
            break;
        case WM_HOTKEY:
            on_hotkey(m);
            break;
        default:
            break;
    }
    return default_window_procedure(m);
}

std::intptr_t GameBase::on_destroy() {
    platform::post_quit_message(0);
    return 0;
}

void GameBase::on_activate(bool active) {
    inactive_ = !active;
    ApplicationListener* listener = app_.listener();
    if (!listener)
        return;
    if (active)
        listener->on_activate();
    else
        listener->on_deactivate();
}

std::intptr_t GameBase::on_paint() {
    paint();
    return 0;
}

void GameBase::on_setting_change(std::uintptr_t what) {
    if (what == kSettingChangeReset || what == kSettingWorkArea || what == kSettingInputPanel)
        resolution_changed();
}

std::intptr_t GameBase::on_close() {
    ApplicationListener* listener = app_.listener();
    if (listener && !listener->can_close())
        return 0;
    // The window goes, and with it the loop.
    platform::post_quit_message(0);
    return 0;
}

std::intptr_t GameBase::on_copy_data() {
    std::wstring text;
    if (server_ && server_->take(&text)) {
        command_lines_.push_back(os::received_command_line(text));
        (void)platform::post_message(hwnd_, kCommandLineMessage, 0, 0);
    }
    return 1;
}

std::intptr_t GameBase::on_command_line_message() {
    if (!command_lines_.empty()) {
        const std::wstring line = command_lines_.front();
        command_lines_.pop_front();
        // A second start that nobody handles at least brings the program to
        // the front.
        ApplicationListener* listener = app_.listener();
        if (listener && !listener->on_other_instance_started(line))
            app_.restore();
    }
    return 0;
}

void GameBase::on_help() {
    if (ApplicationListener* listener = app_.listener())
        listener->on_help();
}

std::intptr_t GameBase::on_key_down(const platform::Message& m) {
    if (edit_box_takes_key(m.wparam))
        return 0;
    key(m, true);
    return platform::default_window_procedure(m);
}

std::intptr_t GameBase::on_char(const platform::Message& m) {
    os::log() << "WM_CHAR=" << static_cast<u32>(m.wparam)
              << " lParam=" << static_cast<s64>(m.lparam) << " ticks=" << platform::tick_count()
              << "\n";
    if (edit_box_takes_char(m.wparam))
        return 0;
    if (m.wparam >= 32)
        app_.on_char(std::wstring(1, static_cast<wchar_t>(m.wparam)));
    return platform::default_window_procedure(m);
}

std::intptr_t GameBase::on_timer(std::uintptr_t timer) {
    if (timer == kFrameTimer && !inactive_ && !display_) {
        const double dt = advance_clock(platform::tick_count());
        if (!run_catching_skin_exceptions("GameBase::on_timer", [&] { app_.update(dt); }))
            app_.on_skin_failure();
        if (window_)
            window_->invalidate();
    }
    return 0;
}

void GameBase::on_stylus_move(const platform::Message& m) {
    TouchEvent e;
    e.x = platform::point_x(m.lparam);
    e.y = platform::point_y(m.lparam);
    e.time = m.time;
    app_.on_touch_move(e);
}

void GameBase::on_stylus_down(const platform::Message& m) {
    release_x_ = release_y_ = kNoRelease;
    if (window_)
        window_->set_capture();
    TouchEvent e;
    e.x = platform::point_x(m.lparam);
    e.y = platform::point_y(m.lparam);
    e.time = m.time;
    e.pressed = true;
    app_.on_touch(e);
}

void GameBase::on_stylus_up(const platform::Message& m) {
    release_x_ = platform::point_x(m.lparam);
    release_y_ = platform::point_y(m.lparam);
    // The release itself comes with the capture's end.
    if (window_)
        window_->release_capture();
}

void GameBase::on_capture_changed(const platform::Message& m) {
    TouchEvent e;
    e.x = release_x_;
    e.y = release_y_;
    e.time = m.time;
    e.pressed = false;
    e.cancelled = release_x_ == kNoRelease && release_y_ == kNoRelease;
    app_.on_touch(e);
}

void GameBase::on_hotkey(const platform::Message& m) {
    const unsigned vk =
        static_cast<unsigned>((static_cast<std::uint32_t>(m.lparam) >> 16) & 0xFFFF);
    KeyEvent e;
    e.code = key_code_from_vk(vk);
    e.down = (m.lparam & platform::kHotKeyUp) == 0;
    e.first = true;
    os::log() << "WM_HOTKEY = " << static_cast<u32>(m.wparam) << "(" << key_name(e.code) << ")"
              << " lParam=" << static_cast<s64>(m.lparam) << " ticks=" << platform::tick_count()
              << "\n";
    app_.on_key(e);
}

void GameBase::quit() {
    platform::post_quit_message(0);
}

void GameBase::minimize() {
    if (window_)
        window_->minimize();
}

void GameBase::restore() {
    if (!window_)
        return;
    window_->restore();
    window_->bring_to_front();
}

void GameBase::create_display() {
    display_ = window_ ? platform::Display::open(*window_, orientation_) : nullptr;
    if (!display_) {
        // The frames go on through the window and its timer.
        os::log() << "GameBase: no display, staying in window mode\n";
        window_mode_ = true;
        return;
    }
    (void)platform::kill_timer(hwnd_, kFrameTimer);
}

void GameBase::enter_display_mode(int orientation) {
    if (!window_mode_ && orientation == orientation_)
        return;
    orientation_ = orientation;
    window_mode_ = false;
    display_.reset();
    if (focused_edit_)
        return;
    app_.force_redraw();
    create_display();
}

void GameBase::enter_window_mode(bool show_taskbar) {
    if (window_mode_ && show_taskbar_ == show_taskbar)
        return;
    window_mode_ = true;
    show_taskbar_ = show_taskbar;
    if (focused_edit_)
        return;
    app_.force_redraw();
    display_.reset();
    (void)platform::set_timer(hwnd_, kFrameTimer, kFrameTimerMs);
}

void GameBase::set_gapi_input(bool on) {
    gapi_input_ = on;
}

void GameBase::set_native_edit(EditElement* e, bool create_box) {
    if ((focused_edit_ != nullptr) == (e != nullptr)) {
        focused_edit_ = e;
        // The box must not carry one edit's text into another.
        if (e && create_box)
            show_edit_box(e);
        return;
    }
    focused_edit_ = e;
    app_.force_redraw();
    if (e) {
        // Typing is painted window-style.
        display_.reset();
        (void)platform::set_timer(hwnd_, kFrameTimer, kFrameTimerMs);
    } else if (!window_mode_) {
        create_display();
        if (display_ && !gapi_input_)
            platform::close_key_input();
    }
    if (e) {
        if (sip_preference_)
            platform::set_input_panel_preference(true);
    } else {
        sip_preference_ = platform::input_panel_up();
        // Only the preference is lost when it cannot be kept.
        (void)os::reg_set_dword(kPreferenceKey, kSipPreference, sip_preference_ ? 1 : 0);
        platform::set_input_panel_preference(false);
    }
    if (create_box && e) {
        show_edit_box(e);
    } else if (create_box) {
        edit_box_.reset();
    }
}

void GameBase::show_edit_box(EditElement* e) {
    const platform::EditBoxRect rect{e->x(), e->y(), e->width(), e->height()};
    if (!edit_box_)
        edit_box_ = platform::make_native_edit_box(this);
    edit_box_->show(rect);
    edit_box_->set_colors(rgb565(e->style().color), rgb565(e->background_color()));
    edit_box_->set_text(e->text());
    const int end = static_cast<int>(edit_box_->text().size());
    edit_box_->set_selection(end, end);
}

void GameBase::place_native_edit(EditElement* e) {
    if (!e || e != focused_edit_ || !edit_box_)
        return;
    edit_box_->move({e->x(), e->y(), e->width(), e->height()});
}

void GameBase::on_edit_box_changed() {
    if (focused_edit_ && edit_box_ && focused_edit_->text() != edit_box_->text())
        focused_edit_->set_text(edit_box_->text());
}

bool GameBase::edit_box_takes_char(std::uintptr_t c) {
    if (!edit_box_ || !edit_box_->is_shown() || !focused_edit_)
        return false;
    return edit_box_->on_char(static_cast<wchar_t>(c));
}

bool GameBase::edit_box_takes_key(std::uintptr_t vk) {
    if (!edit_box_ || !edit_box_->is_shown() || !focused_edit_)
        return false;
    switch (vk) {
        case platform::VK_LEFT:
        case platform::VK_RIGHT:
        case platform::VK_HOME:
        case platform::VK_END:
        case platform::VK_DELETE:
            return edit_box_->on_key(static_cast<unsigned>(vk));
        case platform::VK_BACK:
            // The box deletes on the character that follows; the edit under
            // it must not delete a second time.
            return true;
        default:
            return false;
    }
}

void GameBase::resolution_changed() {
    ScreenInfo now = measure_screen();
    if (!now.same_display(screen_)) {
        if (now.orientation != screen_.orientation)
            refresh_all();
        screen_ = now;
        os::log() << "Application::ResolutionChanged 2\n";
        if (ApplicationListener* listener = app_.listener())
            listener->on_display_changed();
    }
    app_.force_redraw();
}

ScreenInfo GameBase::client_rect() const {
    ScreenInfo r = screen_;
    if (display_ && !focused_edit_ && !window_mode_) {
        r.width = display_->width();
        r.height = display_->height();
        r.orientation = display_->orientation();
        r.rect = {0, 0, r.width, r.height};
        return r;
    }
    // The device has no task bar or menu bar to leave room for.
    r.rect = {0, 0, screen_.width, screen_.height};
    return r;
}
