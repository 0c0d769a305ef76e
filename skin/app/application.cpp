#include "skin/app/application.h"

#include <algorithm>
#include <cstdio>

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/time/clock.h"
#include "skin/app/game_base.h"
#include "skin/elements/color_element.h"
#include "skin/elements/element.h"
#include "skin/render/fade_filter.h"
#include "skin/render/pixel_op.h"
#include "skin/render/span_filter.h"
#include "skin/text/default_font.h"

namespace {

// The frames the diagnostic average covers.
constexpr std::size_t kFrameTimes = 20;

void fade(RenderSurface& target, int level) {
    FadeFilter f = make_fade_filter(level);
    target.apply_filter(target.clip_min(), target.clip_max() - target.clip_min(), f);
}

// A copy of source's pixels that the caller may hand away.
void copy_into(RenderSurface& out, const RenderSurface& source) {
    out.recreate(source.size());
    PixelOpCopy copy;
    source.blit(out, {0, 0}, copy);
}

}  // namespace

Application::Application(const std::wstring& title)
    : Singleton<Application>(this), title_(title), default_font_(FontDesc(L"Tahoma", 10, 1)) {
    set_default_font(default_font_);
    window_ = std::make_unique<GameBase>(*this, title);
    EditHost::set_current(this);
    os::log() << "Application::Application() this="
              << static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)) << "\n";
}

Application::~Application() {
    os::log() << "Application::~Application()\n";
    if (EditHost::current() == this)
        EditHost::set_current(nullptr);
    frame_times_.clear();
    transition_.reset();
    window_.reset();
    reset_default_font();
}

bool Application::has_window() const {
    return window_->has_window();
}

int Application::run() {
    if (!window_->has_window())
        return 1;
    return window_->message_loop();
}

void Application::quit() {
    window_->quit();
}
void Application::minimize() {
    window_->minimize();
}
void Application::restore() {
    window_->restore();
}
void Application::enter_display_mode(int orientation) {
    window_->enter_display_mode(orientation);
}
void Application::enter_window_mode(bool show_taskbar) {
    window_->enter_window_mode(show_taskbar);
}
void Application::set_gapi_input(bool on) {
    window_->set_gapi_input(on);
}
void Application::set_native_edit(EditElement* e, bool create_box) {
    window_->set_native_edit(e, create_box);
}
EditElement* Application::focused_edit() const {
    return window_->focused_edit();
}
void Application::place_native_edit(EditElement* e) {
    window_->place_native_edit(e);
}
platform::NativeEditBox* Application::native_box() {
    return window_->native_box();
}
void Application::resolution_changed() {
    window_->resolution_changed();
}
ScreenInfo Application::client_rect() const {
    return window_->client_rect();
}

int Application::index_of(const Element* form) const {
    for (std::size_t i = 0; i < forms_.size(); ++i)
        if (forms_[i].form == form)
            return static_cast<int>(i);
    return -1;
}

int Application::top_fullscreen_index() const {
    for (int i = static_cast<int>(forms_.size()) - 1; i >= 0; --i)
        if (!forms_[i].popup)
            return i;
    return -1;
}

void Application::layout_form(Element* form) {
    const ScreenInfo r = client_rect();
    form->set_x(0, r.rect.w);
    form->set_y(0, r.rect.h);
}

void Application::snapshot_form(Element* form) {
    const ScreenInfo r = client_rect();
    back_.recreate({r.rect.w, r.rect.h});
    layout_form(form);
    form->render(back_, {0, 0});
}

void Application::show_form(Element* form, bool popup) {
    redraw_forced_ = true;
    layout_form(form);
    const int at = index_of(form);
    if (at >= 0 && at == static_cast<int>(forms_.size()) - 1) {
        // Already the top: only drawn again.
        return;
    }
    if (at >= 0) {
        // Further down: it leaves its place and is shown again on top, so
        // that the stack never holds it twice.
        forms_.erase(forms_.begin() + at);
    }
    if (forms_.empty()) {
        form->set_visible(true);
    } else if (popup) {
        transition_.reset();
        Element* top = forms_.back().form;
        if (!forms_.back().popup)
            snapshot_form(top);
        top->set_visible(false);
        form->show(true);
    } else if (transition_ && transition_->direction() == -1 && transition_form_ == form) {
        // Its closing still plays: it turns back into showing.
        forms_.back().form->set_visible(false);
        form->set_visible(true);
        transition_->set_direction(1);
    } else {
        transition_.reset();
        if (form->visibility_animation()) {
            transition_ = form->visibility_animation()->clone();
            transition_form_ = form;
        }
        FormEntry& top = forms_.back();
        if (top.popup) {
            if (transition_) {
                // back shows the screen as it looks now: the dimmed snapshot
                // with the popup over it.
                fade(back_, dim_);
                top.form->render(back_, {0, 0});
            } else {
                back_.recreate({0, 0});
            }
            top.form->set_visible(false);
            form->set_visible(true);
            dim_ = 256;
        } else {
            if (transition_)
                snapshot_form(top.form);
            top.form->set_visible(false);
            form->set_visible(true);
        }
        if (transition_) {
            RenderSurface from;
            copy_into(from, back_);
            RenderSurface to;
            if (RenderSurface* picture = form->prepare_cache())
                copy_into(to, *picture);
            transition_->start(&from, 1, &to);
        }
    }
    forms_.push_back({form, popup});
    if (listener_)
        listener_->on_form_shown(form);
}

bool Application::close_form(Element* form) {
    const int at = index_of(form);
    if (at < 0)
        return false;
    redraw_forced_ = true;
    if (listener_)
        listener_->on_form_closed(form);
    if (at != static_cast<int>(forms_.size()) - 1) {
        form->set_visible(false);
        forms_.erase(forms_.begin() + at);
        return true;
    }
    const bool was_popup = forms_.back().popup;
    forms_.pop_back();
    if (forms_.empty())
        return true;
    Element* top = forms_.back().form;
    const bool top_popup = forms_.back().popup;
    if (transition_ && transition_->direction() == 1 && transition_form_ == form) {
        // Its showing still plays: it turns into the closing.
        form->set_visible(false);
        top->set_visible(true);
        layout_form(top);
        transition_->set_direction(-1);
        return true;
    }
    transition_.reset();
    if (was_popup) {
        form->set_visible(false);
        if (!top_popup) {
            back_.recreate({0, 0});
            top->set_visible(true);
        } else {
            top->show(true);
        }
    } else {
        if (form->visibility_animation()) {
            transition_ = form->visibility_animation()->clone();
            transition_form_ = form;
        }
        if (top_popup) {
            const int full = top_fullscreen_index();
            if (full != -1)
                snapshot_form(forms_[full].form);
            top->show(true);
        } else {
            top->set_visible(true);
            if (transition_)
                snapshot_form(top);
        }
        if (transition_) {
            // The animation takes its pictures over; back must stay the
            // snapshot behind a popup that is on top afterwards.
            RenderSurface from;
            copy_into(from, back_);
            RenderSurface to;
            if (RenderSurface* picture = form->prepare_cache())
                copy_into(to, *picture);
            transition_->start(&from, -1, &to);
        }
        form->set_visible(false);
    }
    layout_form(top);
    return true;
}

void Application::update(double dt) {
    if (transition_) {
        transition_->step(dt);
        if (transition_->direction() == 0) {
            transition_.reset();
            transition_form_ = nullptr;
        }
        // While it plays the forms wait.
        redraw_forced_ = true;
        return;
    }
    if (forms_.empty())
        return;
    Element* top = forms_.back().form;
    layout_form(top);
    top->update(dt);
}

bool Application::need_redraw(bool continue_flag) const {
    if (redraw_forced_ || (continue_flag && redrawing_))
        return true;
    if (forms_.empty())
        return false;
    const Element* top = forms_.back().form;
    return top->is_dirty() || top->is_layout_pending();
}

void Application::fill_background(RenderSurface& target) {
    FillFilter fill(rgb565(background));
    target.apply_filter(target.clip_min(), target.clip_max() - target.clip_min(), fill);
}

void Application::draw(RenderSurface& target) {
    redrawing_ = need_redraw(false);
    redraw_forced_ = false;
    if (transition_) {
        fill_background(target);
        transition_->draw(target, {0, 0});
    } else if (forms_.empty()) {
        fill_background(target);
    } else {
        Element* top = forms_.back().form;
        layout_form(top);
        if (forms_.back().popup) {
            if (back_.is_empty()) {
                fill_background(target);
            } else {
                PixelOpCopy copy;
                back_.blit(target, {0, 0}, copy);
            }
            fade(target, dim_);
            if (dim_ != 128)
                redraw_forced_ = true;
            dim_ = std::max(dim_ - 16, 128);
        }
        top->render(target, {0, 0});
    }
    if (forms_.empty() || !forms_.back().popup) {
        fade(target, dim_);
        if (dim_ != 256)
            redraw_forced_ = true;
        dim_ = std::min(dim_ + 16, 256);
    }
    if (os::is_log_enabled())
        draw_overlay(target);
}

void Application::draw_overlay(RenderSurface& target) {
    frame_times_.push_back(platform::tick_count());
    if (frame_times_.size() > kFrameTimes)
        frame_times_.pop_front();
    FadeFilter dark = make_fade_filter(128);
    target.apply_filter({0, 0}, {150, 20}, dark);
    if (frame_times_.size() >= 2) {
        const double a =
            static_cast<double>(static_cast<u32>(frame_times_.back() - frame_times_.front())) /
            static_cast<double>(frame_times_.size() - 1);
        const int whole = static_cast<int>(a);
        const int tenth = static_cast<int>((a - whole) * 10);
        std::wstring text;
        if (!redrawing_)
            text += L"[";
        text += std::to_wstring(whole) + L"." + std::to_wstring(tenth) + L" ms";
        if (!redrawing_)
            text += L"]";
        text +=
            L" " + std::to_wstring(static_cast<int>(RenderSurface::pixel_count() * 0.001)) + L" Kp";
        Color colour{64, 255, 64, 255};
        if (a >= 60) {
            colour = {255, 64, 64, 255};
        } else if (a >= 40) {
            colour = {255, static_cast<u8>(64 + static_cast<int>((1 - (a - 40) * 0.05) * 191)), 64,
                      255};
        } else if (a >= 20) {
            colour = {static_cast<u8>(64 + static_cast<int>((a - 20) * 0.05 * 191)), 255, 64, 255};
        }
        default_font_.draw_text(target, colour, text, {0, 0}, {160, 20}, HALIGN_CENTER,
                                VALIGN_CENTER, false, {-1, -1}, {-1, -1});
    }
    if (!redrawing_)
        frame_times_.clear();
}

void Application::on_touch_move(const TouchEvent& e) {
    if (!forms_.empty())
        forms_.back().form->on_touch_move(e);
}

bool Application::on_touch(const TouchEvent& e) {
    return forms_.empty() ? true : forms_.back().form->on_touch(e);
}

bool Application::on_key(const KeyEvent& e) {
    return forms_.empty() ? true : forms_.back().form->on_key(e);
}

bool Application::on_char(const std::wstring& text) {
    return forms_.empty() ? true : forms_.back().form->on_char(text);
}
