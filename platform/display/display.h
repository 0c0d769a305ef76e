#pragma once

#include <memory>

#include "platform/display/main_window.h"
#include "platform/display/pixel_buffer.h"

// The display of display mode: the program owns the whole screen of its main
// window and draws each frame into a back buffer of the screen's size, which
// present() shows. Opening one is what the handheld's display kit did; here it
// always succeeds on a live window unless a test has made displays unavailable.
// The orientation is kept as asked; frames are not rotated.
namespace platform {

class Display {
  public:
    // Null when no display can be opened on the window.
    [[nodiscard]] static std::unique_ptr<Display> open(MainWindow& window, int orientation);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int width() const { return back_.width(); }
    int height() const { return back_.height(); }
    int orientation() const { return orientation_; }

    // The back buffer may be drawn from now until present(); false while the
    // window is minimized (nobody would see the frame).
    [[nodiscard]] bool begin_frame();
    PixelBuffer& back_buffer() { return back_; }
    [[nodiscard]] bool present();

  private:
    Display(MainWindow& window, int orientation);
    MainWindow& window_;
    int orientation_;
    PixelBuffer back_;
};

// For tests: while false, Display::open fails as on a device whose display
// cannot be taken. True at start.
void set_displays_available(bool available);

}  // namespace platform
