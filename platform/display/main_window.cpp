#include "platform/display/main_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/device/device_root.h"
#include "platform/display/virtual_keys.h"
#include "platform/display/window_messages.h"
#include "platform/shell/hardware_buttons.h"
#include "platform/text/utf8.h"

namespace platform {

struct MainWindow::Host {
    SDL_Window* window = nullptr;
    // last_frame_ seen as an SDL surface, for window surfaces of a kind the
    // direct conversion does not write; made again only when the size changes.
    SDL_Surface* frame = nullptr;
    ~Host() {
        if (frame)
            SDL_FreeSurface(frame);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// The handheld's virtual key of a host key; 0 for a key the device has not.
unsigned virtual_key(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + static_cast<unsigned>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + static_cast<unsigned>(key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return '1' + static_cast<unsigned>(key - SDLK_KP_1);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<unsigned>(key - SDLK_F1);
    switch (key) {
        case SDLK_KP_0:
            return '0';
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_APPLICATION:
            return VK_APPS;
        // The keypad's star is the handheld's "*" key.
        case SDLK_KP_MULTIPLY:
            return VK_F8;
        default:
            return 0;
    }
}

// The hardware button of a host key: Ctrl+F1 to Ctrl+F4 are the application
// buttons 1 to 4, F5 the record button; 0 for any other key.
unsigned button_key(SDL_Keycode key, Uint16 modifiers) {
    if (key == SDLK_F5 && !(modifiers & KMOD_CTRL))
        return VK_APP5;
    if ((modifiers & KMOD_CTRL) && key >= SDLK_F1 && key <= SDLK_F4)
        return VK_APP1 + static_cast<unsigned>(key - SDLK_F1);
    return 0;
}

// The character that the handheld's keyboard types with a control key; text
// input reports only printable ones.
unsigned control_character(unsigned vk) {
    switch (vk) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

// How an RGB565 pixel becomes one of a window surface of four bytes a pixel
// with eight bits a colour (the usual XRGB8888 and its orders); direct is
// false for any other kind of surface.
struct Channels {
    bool direct = false;
    int red = 0, green = 0, blue = 0;
    std::uint32_t alpha = 0;
};

Channels direct_channels(const SDL_PixelFormat* f) {
    Channels c;
    c.direct = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
               f->Rmask && f->Gmask && f->Bmask;
    c.red = f->Rshift;
    c.green = f->Gshift;
    c.blue = f->Bshift;
    c.alpha = f->Amask;
    return c;
}

// One pixel in the window's channels, widened as last_frame()'s PNG is.
inline std::uint32_t widened(std::uint16_t p, const Channels& c) {
    return (std::uint32_t{widen5(p >> 11)} << c.red) |
           (std::uint32_t{widen6((p >> 5) & 63)} << c.green) |
           (std::uint32_t{widen5(p & 31)} << c.blue) | c.alpha;
}

// The first n pixels of a window row from a frame row shown scale times as wide.
void convert_row(const std::uint16_t* from, std::uint32_t* to, int n, int scale,
                 const Channels& c) {
    if (scale == 1) {
        for (int x = 0; x < n; ++x) to[x] = widened(from[x], c);
        return;
    }
    if (scale == 2) {
        const int pairs = n / 2;
        for (int x = 0; x < pairs; ++x) {
            const std::uint32_t v = widened(from[x], c);
            to[2 * x] = v;
            to[2 * x + 1] = v;
        }
        if (n & 1)
            to[n - 1] = widened(from[pairs], c);
        return;
    }
    for (int x = 0, i = 0; x < n; ++i) {
        const std::uint32_t v = widened(from[i], c);
        for (int k = 0; k < scale && x < n; ++k) to[x++] = v;
    }
}

int fitting_scale(int width, int height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || width <= 0 || height <= 0)
        return 1;
    int s = std::min(mode.w * 9 / 10 / width, mode.h * 9 / 10 / height);
    return std::clamp(s, 1, 8);
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::create(const std::wstring& title, int width, int height,
                                               WindowId target, int scale) {
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) {
        std::fprintf(stderr, "display: no window of %d x %d pixels\n", width, height);
        return nullptr;
    }
    // The program handles its own signals; SDL must not turn them into quits.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "display: SDL_InitSubSystem(video) failed: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<MainWindow> self(new MainWindow);
    self->host_ = std::make_unique<Host>();
    self->target_ = target;
    self->width_ = width;
    self->height_ = height;
    self->scale_ = scale > 0 ? scale : fitting_scale(width, height);
    self->host_->window =
        SDL_CreateWindow(to_utf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width * self->scale_, height * self->scale_, SDL_WINDOW_SHOWN);
    if (!self->host_->window) {
        std::fprintf(stderr, "display: SDL_CreateWindow failed: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_StartTextInput();
    return self;
}

MainWindow::~MainWindow() {
    if (captured_)
        SDL_CaptureMouse(SDL_FALSE);
}

std::string MainWindow::video_driver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void MainWindow::post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    // A target that is gone drops the message.
    (void)post_message(target_, message, wparam, lparam);
}

int MainWindow::pump_events() {
    int posted = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                posted += send(WM_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT:
                posted += on_window_event(e.window.event);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    posted += on_stylus(e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                posted += on_stylus_move(e.motion.x, e.motion.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                posted += on_key(e.type == SDL_KEYDOWN, e.key.repeat != 0,
                                 button_key(e.key.keysym.sym, e.key.keysym.mod),
                                 virtual_key(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                posted += on_text(e.text.text);
                break;
            default:
                break;
        }
    }
    return posted;
}

int MainWindow::send(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    post(message, wparam, lparam);
    return 1;
}

int MainWindow::on_window_event(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE:
            return send(WM_CLOSE, 0, 0);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return send(WM_ACTIVATE, 1, 0);
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            int posted = 0;
            if (captured_) {
                lose_capture();
                ++posted;
            }
            pressed_ = false;
            return posted + send(WM_ACTIVATE, 0, 0);
        }
        case SDL_WINDOWEVENT_EXPOSED: {
            const int posted = paint_pending_ ? 0 : 1;
            invalidate();
            return posted;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            return 0;
        case SDL_WINDOWEVENT_RESTORED:
            minimized_ = false;
            return 0;
        default:
            return 0;
    }
}

int MainWindow::on_stylus(bool down, int x, int y) {
    // A release counts only after a press that reached the window.
    if (!down && !pressed_)
        return 0;
    pressed_ = down;
    return send(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, pack_point(x / scale_, y / scale_));
}

int MainWindow::on_stylus_move(int x, int y) {
    if (!pressed_)
        return 0;
    return send(WM_MOUSEMOVE, 0, pack_point(x / scale_, y / scale_));
}

int MainWindow::on_key(bool down, bool repeat, unsigned button, unsigned vk) {
    // The hardware buttons belong to the shell, as on the handheld: a press
    // runs the bound command and reaches no window as a key.
    if (button) {
        if (down && !repeat)
            press_button(button);
        return 0;
    }
    if (vk == VK_F12) {
        if (down && !repeat)
            save_screenshot();
        return 0;
    }
    if (vk == 0)
        return 0;
    const std::intptr_t flags = key_flags(down, repeat);
    int posted = send(down ? WM_KEYDOWN : WM_KEYUP, vk, flags);
    if (down && control_character(vk))
        posted += send(WM_CHAR, control_character(vk), flags);
    return posted;
}

int MainWindow::on_text(const char* utf8) {
    int posted = 0;
    for (wchar_t c : from_utf8(utf8)) posted += send(WM_CHAR, static_cast<unsigned>(c), 1);
    return posted;
}

void MainWindow::save_screenshot() {
    std::string folder = device_root() + "/Temp";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string path = folder + "/screen-" + std::to_string(++screenshots_) + ".png";
    if (save_last_frame(path))
        std::fprintf(stderr, "display: saved %s\n", path.c_str());
}

bool MainWindow::present(const std::uint16_t* pixels, int pitch, int width, int height) {
    if (!pixels || width <= 0 || height <= 0)
        return false;
    if (last_frame_.width() != width || last_frame_.height() != height) {
        last_frame_.resize(width, height);
        if (host_->frame) {
            SDL_FreeSurface(host_->frame);
            host_->frame = nullptr;
        }
    }
    auto source_row = [&](int y) {
        return reinterpret_cast<const std::uint16_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch);
    };
    auto kept_row = [&](int y) {
        return last_frame_.pixels() + static_cast<std::size_t>(y) * width;
    };
    SDL_Surface* target = SDL_GetWindowSurface(host_->window);
    const Channels channels = target ? direct_channels(target->format) : Channels{};
    if (!channels.direct) {
        for (int y = 0; y < height; ++y) std::copy_n(source_row(y), width, kept_row(y));
        if (!target)
            return false;
        if (!host_->frame)
            host_->frame =
                SDL_CreateRGBSurfaceWithFormatFrom(last_frame_.pixels(), width, height, 16,
                                                   last_frame_.pitch(), SDL_PIXELFORMAT_RGB565);
        if (!host_->frame)
            return false;
        SDL_Rect to{0, 0, width * scale_, height * scale_};
        int r = scale_ == 1 ? SDL_BlitSurface(host_->frame, nullptr, target, &to)
                            : SDL_BlitScaled(host_->frame, nullptr, target, &to);
        return r == 0 && SDL_UpdateWindowSurface(host_->window) == 0;
    }
    // One pass: each row is kept for last_frame() and converted straight into
    // the window's surface, widened by the scale; the repeated rows are copies.
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    const int out_w = std::min(width * scale_, target->w);
    const int out_h = std::min(height * scale_, target->h);
    auto window_row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                static_cast<std::size_t>(y) * target->pitch);
    };
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* from = source_row(y);
        std::copy_n(from, width, kept_row(y));
        const int top = y * scale_;
        if (top >= out_h)
            continue;
        std::uint32_t* to = window_row(top);
        convert_row(from, to, out_w, scale_, channels);
        for (int k = 1; k < scale_ && top + k < out_h; ++k)
            std::copy_n(to, out_w, window_row(top + k));
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    return SDL_UpdateWindowSurface(host_->window) == 0;
}

bool MainWindow::save_last_frame(const std::string& host_path) const {
    return save_png(host_path, last_frame_);
}

void MainWindow::invalidate() {
    if (paint_pending_)
        return;
    paint_pending_ = true;
    post(WM_PAINT, 0, 0);
}

void MainWindow::set_capture() {
    captured_ = true;
    SDL_CaptureMouse(SDL_TRUE);
}

void MainWindow::release_capture() {
    if (captured_)
        lose_capture();
}

void MainWindow::lose_capture() {
    captured_ = false;
    SDL_CaptureMouse(SDL_FALSE);
    post(WM_CAPTURECHANGED, 0, 0);
}

void MainWindow::minimize() {
    SDL_MinimizeWindow(host_->window);
    minimized_ = true;
}

void MainWindow::restore() {
    SDL_RestoreWindow(host_->window);
    minimized_ = false;
}

void MainWindow::bring_to_front() {
    SDL_RaiseWindow(host_->window);
}

}  // namespace platform
