#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/display/main_window.h"
#include "tests/support/required_tool.h"
#include "tests/support/run_program.h"
#include "tests/support/wait.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// SDL's X11 driver loads Xlib and D-Bus, which keep blocks for the life of the
// process and unload without freeing them; the leak check is off while the
// window lives. Our own window code is checked by the tests on the dummy driver.
struct HostLibrariesKeepTheirBlocks {
#if defined(__SANITIZE_ADDRESS__)
    HostLibrariesKeepTheirBlocks() {
        __lsan_disable();
    }
    ~HostLibrariesKeepTheirBlocks() {
        __lsan_enable();
    }
#endif
};

// An X server without a screen for the length of a test; number() is -1 when
// it could not be started.
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ > 0) {
            // Xvfb writes the display's number once it accepts clients.
            std::string text;
            auto deadline = test::deadline_in();
            while (!test::passed(deadline)) {
                pollfd p{fds[0], POLLIN, 0};
                if (poll(&p, 1, 100) <= 0)
                    continue;
                char c;
                if (read(fds[0], &c, 1) != 1)
                    break;
                if (c == '\n') {
                    number_ = std::atoi(text.c_str());
                    break;
                }
                text += c;
            }
        }
        close(fds[0]);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int number() const { return number_; }

  private:
    pid_t pid_ = -1;
    int number_ = -1;
};

// The real video path: the window on SDL's X11 driver under Xvfb shows frames
// and reads events like the dummy one.
TEST(X11Window, OpensPresentsAndPumpsUnderXvfb) {
    if (!test::require_tool("Xvfb"))
        return;
    Xvfb server;
    if (server.number() < 0) {
        test::skip_or_fail("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", (":" + std::to_string(server.number())).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    [[maybe_unused]] HostLibrariesKeepTheirBlocks leaks_of_x11;
    platform::WindowId target =
        platform::create_window(L"main", [](const platform::Message&) { return std::intptr_t{0}; });
    {
        auto window = platform::MainWindow::create(L"Vellomir", 240, 320, target);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->video_driver(), "x11");
        EXPECT_GE(window->scale(), 1);
        auto display = platform::Display::open(*window, 0);
        ASSERT_TRUE(display);
        for (int frame = 0; frame < 3; ++frame) {
            window->pump_events();
            ASSERT_TRUE(display->begin_frame());
            display->back_buffer().pixels()[frame] = 0xF800;
            ASSERT_TRUE(display->present()) << frame;
        }
        EXPECT_EQ(window->last_frame().at(2, 0), 0xF800);
    }
    (void)platform::destroy_window(target);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
