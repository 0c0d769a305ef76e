#include "platform/display/display.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<bool> available{true};
}

void set_displays_available(bool on) {
    available = on;
}

std::unique_ptr<Display> Display::open(MainWindow& window, int orientation) {
    if (!available)
        return nullptr;
    return std::unique_ptr<Display>(new Display(window, orientation));
}

Display::Display(MainWindow& window, int orientation)
    : window_(window), orientation_(orientation), back_(window.width(), window.height()) {}

bool Display::begin_frame() {
    return !window_.minimized();
}

bool Display::present() {
    return window_.present(back_);
}

}  // namespace platform
