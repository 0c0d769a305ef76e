#pragma once

#include <memory>
#include <string>

#include "platform/display/pixel_buffer.h"
#include "platform/messages/message_queue.h"

// The program's one visible window on the host: an SDL2 window of the device's
// screen size (device.ini [screen]), scaled up by a whole factor on a desktop
// screen. It serves one window of the message queue (the target): everything
// the host reports about it arrives there as a message (window_messages.h):
// - the stylus is the left mouse button: WM_LBUTTONDOWN, WM_MOUSEMOVE only while
//   pressed (a stylus has no hover), WM_LBUTTONUP; while the window holds the
//   capture, release_capture() and a capture taken away (the window losing the
//   focus in the middle of a press) post WM_CAPTURECHANGED;
// - keys as WM_KEYDOWN and WM_KEYUP with virtual keys (virtual_keys.h), and the
//   typed characters as WM_CHAR, also backspace, tab, return and escape;
// - WM_ACTIVATE when the focus comes and goes, WM_CLOSE when the user closes
//   the window, WM_PAINT when it was exposed or invalidated.
// The host's events are read by pump_events(), which the GUI thread's message
// loop calls; everything here runs on the thread that created the window.
//
// With SDL's dummy video driver (SDL_VIDEODRIVER=dummy) the window exists
// without a screen; tests read last_frame() and post messages to the target as
// the host would.
namespace platform {

class MainWindow {
  public:
    // Null when the host cannot make a window (the reason on standard error).
    // width and height are the device's pixels; scale 0 picks the largest whole
    // factor that fits in nine tenths of the desktop.
    [[nodiscard]] static std::unique_ptr<MainWindow> create(const std::wstring& title, int width,
                                                            int height, WindowId target,
                                                            int scale = 0);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }
    WindowId target() const { return target_; }
    // The host's video driver ("x11", "wayland", "dummy", ...).
    std::string video_driver() const;

    // Reads the host's events and posts what they mean to the target; the
    // number of messages posted.
    int pump_events();

    // Shows width x height RGB565 pixels (pitch in bytes) in the window, scaled;
    // a picture smaller than the window fills its top left corner. Keeps a copy
    // as last_frame(). False when the host refused.
    [[nodiscard]] bool present(const std::uint16_t* pixels, int pitch, int width, int height);
    [[nodiscard]] bool present(const PixelBuffer& buffer) {
        return present(buffer.pixels(), buffer.pitch(), buffer.width(), buffer.height());
    }
    const PixelBuffer& last_frame() const { return last_frame_; }
    // Saves last_frame() as a PNG file; F12 does the same into the device's
    // "\Temp" as "screen-N.png".
    [[nodiscard]] bool save_last_frame(const std::string& host_path) const;

    // Asks for one WM_PAINT; requests made before it is handled are one.
    void invalidate();
    // The handler of WM_PAINT calls this, so that the next invalidate posts again.
    void validate() { paint_pending_ = false; }

    // The stylus stays with the window while pressed, also outside it.
    void set_capture();
    // Posts WM_CAPTURECHANGED when the window held the capture.
    void release_capture();
    bool has_capture() const { return captured_; }

    void minimize();
    void restore();
    void bring_to_front();
    bool minimized() const { return minimized_; }

  private:
    MainWindow() = default;
    void post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
    void lose_capture();
    // What pump_events() makes of one host event; each returns the number of
    // messages it posted.
    int send(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
    int on_window_event(int event);
    // The left button, at window pixels.
    int on_stylus(bool down, int x, int y);
    int on_stylus_move(int x, int y);
    // button: the hardware button of the key, else 0; vk: its virtual key, 0
    // for one the device has not.
    int on_key(bool down, bool repeat, unsigned button, unsigned vk);
    int on_text(const char* utf8);
    // F12: last_frame() into the device's "\Temp" as "screen-N.png".
    void save_screenshot();
    struct Host;
    std::unique_ptr<Host> host_;
    WindowId target_ = 0;
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    bool pressed_ = false;
    bool captured_ = false;
    bool paint_pending_ = false;
    bool minimized_ = false;
    int screenshots_ = 0;
    PixelBuffer last_frame_;
};

}  // namespace platform
