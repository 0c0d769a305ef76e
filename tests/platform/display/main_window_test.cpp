#include "platform/display/main_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/virtual_keys.h"
#include "platform/display/window_messages.h"
#include "platform/registry/registry_store.h"
#include "platform/text/utf8.h"
#include "tests/support/launch_log.h"
#include "tests/support/temp_device.h"

namespace {

using namespace platform;

// A main window on SDL's dummy driver at scale 2, serving a window of the
// test thread's queue; the host's events are pushed into SDL as a user would
// make them, and the messages that reach the queue are read back.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target_ = create_window(L"main", [](const Message&) { return std::intptr_t{0}; });
        window_ = MainWindow::create(L"Vellomir", 240, 320, target_, 2);
        ASSERT_TRUE(window_);
        drain();  // what SDL reports of a new window
    }
    void TearDown() override {
        window_.reset();
        (void)destroy_window(target_);
    }

    std::vector<Message> drain() {
        window_->pump_events();
        std::vector<Message> out;
        Message m;
        while (peek_message(&m, target_, 0, 0, true)) out.push_back(m);
        return out;
    }

    static void push_button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void push_motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void push_key(Uint32 type, SDL_Keycode key, bool repeat = false, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    static void push_window_event(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    WindowId target_ = 0;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, StylusIsTheLeftButtonInDevicePixelsAndMovesOnlyWhilePressed) {
    push_motion(100, 100);  // hover: nothing
    push_button(SDL_MOUSEBUTTONDOWN, 41, 81);
    push_motion(61, 101);
    push_button(SDL_MOUSEBUTTONUP, 63, 103);
    push_motion(10, 10);  // hover again
    auto seen = drain();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(point_x(seen[0].lparam), 20);
    EXPECT_EQ(point_y(seen[0].lparam), 40);
    EXPECT_EQ(seen[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(point_x(seen[1].lparam), 30);
    EXPECT_EQ(seen[2].message, WM_LBUTTONUP);
    EXPECT_EQ(point_y(seen[2].lparam), 51);
}

TEST_F(MainWindowTest, CaptureReleasedOrTakenAwayPostsCaptureChanged) {
    window_->release_capture();  // not held: nothing
    EXPECT_TRUE(drain().empty());

    window_->set_capture();
    window_->release_capture();
    auto seen = drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_CAPTURECHANGED);

    // The focus goes in the middle of a press: the capture is lost first.
    push_button(SDL_MOUSEBUTTONDOWN, 10, 10);
    drain();
    window_->set_capture();
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_motion(20, 20);  // no longer pressed
    seen = drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(seen[1].message, WM_ACTIVATE);
    EXPECT_EQ(seen[1].wparam, 0u);
    EXPECT_FALSE(window_->has_capture());
}

TEST_F(MainWindowTest, KeysBecomeVirtualKeysWithTheRepeatBit) {
    // clang-format off
    struct Case {
        SDL_Keycode key;
        unsigned vk;
    } cases[] = {
        {SDLK_a, 'A'},
        {SDLK_7, '7'},
        {SDLK_F1, VK_F1},
        {SDLK_F2, VK_F2},
        {SDLK_F3, VK_F3},
        {SDLK_F4, VK_F4},
        {SDLK_F6, VK_F6},
        {SDLK_F7, VK_F7},
        {SDLK_F8, VK_F8},
        {SDLK_F9, VK_F9},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_KP_5, '5'},
        {SDLK_KP_MULTIPLY, VK_F8},
    };
    // clang-format on
    for (const Case& c : cases) {
        push_key(SDL_KEYDOWN, c.key);
        push_key(SDL_KEYDOWN, c.key, true);
        push_key(SDL_KEYUP, c.key);
        auto seen = drain();
        ASSERT_EQ(seen.size(), 3u) << c.vk;
        EXPECT_EQ(seen[0].message, WM_KEYDOWN) << c.vk;
        EXPECT_EQ(seen[0].wparam, c.vk);
        EXPECT_EQ(seen[0].lparam & kKeyWasDown, 0) << c.vk;
        EXPECT_NE(seen[1].lparam & kKeyWasDown, 0) << c.vk;
        EXPECT_EQ(seen[2].message, WM_KEYUP) << c.vk;
        EXPECT_NE(seen[2].lparam & kKeyWasDown, 0) << c.vk;
    }
}

// The hardware buttons go to the shell: a press runs the button's command
// once, and the window hears no key.
TEST_F(MainWindowTest, ButtonKeysRunTheBoundCommandAndReachNoWindow) {
    test::TempDevice device;
    test::write_host_file(device.host("Program Files/Vellomir/Vellomir.exe"), "a program");
    // clang-format off
    const struct Case {
        SDL_Keycode key;
        Uint16 mod;
        const wchar_t* sub_key;
    } cases[] = {
        {SDLK_F1, KMOD_LCTRL, L"40C1"},
        {SDLK_F2, KMOD_RCTRL, L"40C2"},
        {SDLK_F3, KMOD_LCTRL, L"40C3"},
        {SDLK_F4, KMOD_LCTRL, L"40C4"},
        {SDLK_F5, 0, L"40C5"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.sub_key));
        ASSERT_TRUE(RegistryStore::instance().set_value(
            RegistryRoot::local_machine,
            std::wstring(L"SOFTWARE\\Microsoft\\Shell\\Keys\\") + c.sub_key, L"",
            registry_string(L"\"\\Program Files\\Vellomir\\Vellomir.exe\" record")));
        test::LaunchLog log;
        push_key(SDL_KEYDOWN, c.key, false, c.mod);
        push_key(SDL_KEYDOWN, c.key, true, c.mod);
        push_key(SDL_KEYUP, c.key, false, c.mod);
        EXPECT_TRUE(drain().empty());
        auto launches = log.launches();
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].back(), "record");
        (void)RegistryStore::instance().delete_key(RegistryRoot::local_machine,
                                                   L"SOFTWARE\\Microsoft\\Shell\\Keys");
    }
}

TEST_F(MainWindowTest, CharactersAndControlCharacters) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "a\xC3\xA9");
    SDL_PushEvent(&e);
    push_key(SDL_KEYDOWN, SDLK_BACKSPACE);
    auto seen = drain();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, WM_CHAR);
    EXPECT_EQ(seen[0].wparam, 'a');
    EXPECT_EQ(seen[1].wparam, 0xE9u);
    EXPECT_EQ(seen[2].message, WM_KEYDOWN);
    EXPECT_EQ(seen[2].wparam, VK_BACK);
    EXPECT_EQ(seen[3].message, WM_CHAR);
    EXPECT_EQ(seen[3].wparam, 8u);
}

TEST_F(MainWindowTest, ScreenshotKeyAndUnknownKeysReachNobody) {
    test::TempDevice device;
    PixelBuffer frame(4, 4);
    ASSERT_TRUE(window_->present(frame));
    push_key(SDL_KEYDOWN, SDLK_F12);
    push_key(SDL_KEYUP, SDLK_F12);
    push_key(SDL_KEYDOWN, SDLK_CAPSLOCK);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(test::read_host_file(device.host("Temp/screen-1.png")).substr(1, 3), "PNG");
}

TEST_F(MainWindowTest, FocusCloseAndExposeAreMessages) {
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    push_window_event(SDL_WINDOWEVENT_EXPOSED);  // one paint is pending already
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    auto seen = drain();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_ACTIVATE);
    EXPECT_EQ(seen[0].wparam, 1u);
    EXPECT_EQ(seen[1].message, WM_PAINT);
    EXPECT_EQ(seen[2].message, WM_CLOSE);
    window_->validate();
    window_->invalidate();
    seen = drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_PAINT);
}

// The pixels of a PNG file written by save_png, as 8-bit RGB.
std::vector<unsigned char> png_pixels(const std::string& file, int* width, int* height) {
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(file[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(file[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(file[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(file[at + 3]));
    };
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    *width = static_cast<int>(be32(16));
    *height = static_cast<int>(be32(20));
    std::string packed;
    for (size_t at = 8; at + 8 <= file.size();) {
        size_t length = be32(at);
        std::string type = file.substr(at + 4, 4);
        std::string data = file.substr(at + 8, length);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4);
        EXPECT_EQ(crc, be32(at + 8 + length)) << type;
        if (type == "IDAT")
            packed += data;
        at += 12 + length;
    }
    std::vector<unsigned char> raw(static_cast<size_t>(*height) * (1 + 3 * *width));
    uLongf size = raw.size();
    EXPECT_EQ(
        uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
        Z_OK);
    return raw;
}

TEST_F(MainWindowTest, PresentKeepsTheFrameAndSavesItAsPng) {
    PixelBuffer frame(3, 2);
    const std::uint16_t colours[] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0000, 0x8410};
    for (int i = 0; i < 6; ++i) frame.pixels()[i] = colours[i];
    ASSERT_TRUE(window_->present(frame));
    EXPECT_EQ(window_->last_frame().width(), 3);
    EXPECT_EQ(window_->last_frame().at(1, 0), 0xF800);
    EXPECT_EQ(window_->last_frame().at(2, 1), 0x8410);

    test::TempDevice device;
    std::string path = device.host("frame.png");
    ASSERT_TRUE(window_->save_last_frame(path));
    int w = 0, h = 0;
    auto raw = png_pixels(test::read_host_file(path), &w, &h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    const unsigned char expected[2][10] = {{0, 255, 255, 255, 255, 0, 0, 0, 255, 0},
                                           {0, 0, 0, 255, 0, 0, 0, 132, 130, 132}};
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 10; ++i) EXPECT_EQ(raw[y * 10 + i], expected[y][i]) << y << " " << i;
}

// The window shows each frame pixel as scale x scale pixels of the window's
// surface in the colours of the PNG; a frame smaller than the window fills
// its top left corner and a frame's rows may lie apart (pitch > width * 2).
TEST_F(MainWindowTest, PresentWidensEveryPixelIntoTheWindowsSurface) {
    constexpr int w = 3, h = 2, stride = 5;
    const std::uint16_t rows[h][stride] = {{0xFFFF, 0xF800, 0x07E0, 0x1111, 0x1111},
                                           {0x001F, 0x0000, 0x8410, 0x1111, 0x1111}};
    // The fixture's window is the only one; SDL numbers windows from 1 on.
    SDL_Window* host = nullptr;
    for (Uint32 id = 1; !host && id < 100000; ++id) host = SDL_GetWindowFromID(id);
    ASSERT_TRUE(host);
    SDL_Surface* surface = SDL_GetWindowSurface(host);
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->w, 480);
    // What lies beyond the frame keeps what was drawn there before.
    ASSERT_EQ(SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 1, 2, 3)), 0);
    ASSERT_TRUE(window_->present(&rows[0][0], stride * 2, w, h));
    EXPECT_EQ(window_->last_frame().at(2, 1), 0x8410);
    const unsigned char expected[h][w][3] = {{{255, 255, 255}, {255, 0, 0}, {0, 255, 0}},
                                             {{0, 0, 255}, {0, 0, 0}, {132, 130, 132}}};
    auto pixel = [&](int x, int y) {
        Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                   y * surface->pitch)[x];
        Uint8 r, g, b;
        SDL_GetRGB(v, surface->format, &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    for (int y = 0; y < 2 * h + 1; ++y)
        for (int x = 0; x < 2 * w + 1; ++x) {
            std::vector<int> want{1, 2, 3};
            if (x < 2 * w && y < 2 * h) {
                const unsigned char* c = expected[y / 2][x / 2];
                want = {c[0], c[1], c[2]};
            }
            EXPECT_EQ(pixel(x, y), want) << x << " " << y;
        }
}

TEST_F(MainWindowTest, DisplayDrawsFramesOfTheWindowsSize) {
    auto display = Display::open(*window_, 0);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->width(), 240);
    EXPECT_EQ(display->height(), 320);
    ASSERT_TRUE(display->begin_frame());
    display->back_buffer().pixels()[240 * 10 + 5] = 0x1234;
    ASSERT_TRUE(display->present());
    EXPECT_EQ(window_->last_frame().at(5, 10), 0x1234);

    window_->minimize();
    EXPECT_FALSE(display->begin_frame());
    window_->restore();
    EXPECT_TRUE(display->begin_frame());

    set_displays_available(false);
    EXPECT_FALSE(Display::open(*window_, 0));
    set_displays_available(true);
}

TEST(MainWindow, RefusesSizesNoScreenHas) {
    EXPECT_FALSE(MainWindow::create(L"x", 0, 320, 0));
    EXPECT_FALSE(MainWindow::create(L"x", 240, -1, 0));
}

}  // namespace
