#include "skin/app/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/active/single_instance.h"
#include "platform/display/display.h"
#include "platform/display/virtual_keys.h"
#include "platform/display/window_messages.h"
#include "platform/instance/instance_channel.h"
#include "platform/messages/message_queue.h"
#include "skin/app/game_base.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/input/key_code.h"
#include "tests/skin/app/probe_form.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace {

using namespace platform;

struct Listener : ApplicationListener {
    bool can_close() override { return closable; }
    bool on_key(const KeyEvent& e) override {
        keys.push_back(e);
        return e.code == taken_code;
    }
    bool on_other_instance_started(const std::wstring& line) override {
        lines.push_back(line);
        return true;
    }
    bool closable = true;
    int taken_code = -1;
    std::vector<KeyEvent> keys;
    std::vector<std::wstring> lines;
};

class ShellTest : public ::testing::Test {
  protected:
    ShellTest() {
        app_.set_listener(&listener_);
        app_.show_form(&form_, false);
    }
    ~ShellTest() override {
        app_.close_form(&form_);
        platform::set_displays_available(true);
        // A quit left by a test must not end the next one's loop.
        Message m;
        while (peek_message(&m, 0, 0, 0, true)) {
        }
    }
    void post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        ASSERT_TRUE(post_message(app_.window().hwnd(), message, wparam, lparam));
        pump_messages();
    }

    test::TempDevice device_;
    test::RuntimeFolder runtime_;
    test::TestClock clock_;
    Application app_{L"ShellTest"};
    Listener listener_;
    test::ProbeForm form_;
};

TEST_F(ShellTest, FrameTimeIsTheGapClamped) {
    app_.enter_display_mode(0);
    ASSERT_NE(app_.window().display(), nullptr);
    // clang-format off
    const struct {
        unsigned gap_ms;
        double dt;
    } rows[] = {{0, 0.001},
                {1, 0.001},
                {40, 0.04},
                {100, 0.1},
                {250, 0.1}};
    // clang-format on
    app_.window().tick(false);
    for (const auto& row : rows) {
        clock_.advance(row.gap_ms);
        app_.window().tick(false);
        ASSERT_FALSE(form_.updates.empty());
        EXPECT_DOUBLE_EQ(form_.updates.back(), row.dt) << "gap " << row.gap_ms;
    }
    // Skipping in the same millisecond runs no update.
    const size_t count = form_.updates.size();
    app_.window().tick(true);
    EXPECT_EQ(form_.updates.size(), count);
}

TEST_F(ShellTest, StylusReachesTheTopFormWithTheLostCaptureCancelled) {
    // clang-format off
    const struct {
        const char* name;
        bool lift;
        int x, y;
        bool cancelled;
    } rows[] = {{"lifted", true, 30, 40, false},
                {"capture lost", false, -1000000, -1000000, true}};
    // clang-format on
    for (const auto& row : rows) {
        form_.touches.clear();
        post(WM_LBUTTONDOWN, 0, pack_point(10, 20));
        if (row.lift)
            post(WM_LBUTTONUP, 0, pack_point(30, 40));
        else
            post(WM_CAPTURECHANGED, 0, 0);
        ASSERT_EQ(form_.touches.size(), 2u) << row.name;
        EXPECT_TRUE(form_.touches[0].pressed);
        EXPECT_EQ(form_.touches[0].x, 10);
        EXPECT_EQ(form_.touches[0].y, 20);
        EXPECT_FALSE(form_.touches[1].pressed) << row.name;
        EXPECT_EQ(form_.touches[1].x, row.x) << row.name;
        EXPECT_EQ(form_.touches[1].y, row.y) << row.name;
        EXPECT_EQ(form_.touches[1].cancelled, row.cancelled) << row.name;
    }
}

TEST_F(ShellTest, KeysGoToTheListenerFirstWithTheRepeatBit) {
    listener_.taken_code = key_code_from_vk(VK_F1);
    const struct {
        unsigned message;
        unsigned vk;
        std::intptr_t lparam;
        bool reaches_form;
        bool down, first;
    } rows[] = {
        {WM_KEYDOWN, VK_UP, key_flags(true, false), true, true, true},
        {WM_KEYDOWN, VK_UP, key_flags(true, true), true, true, false},
        {WM_KEYUP, VK_UP, key_flags(false, false), true, false, true},
        {WM_KEYDOWN, VK_F1, key_flags(true, false), false, true, true},
        // A hot key is not the listener's.
        {WM_HOTKEY, VK_F1, std::intptr_t{VK_F1} << 16, true, true, true},
        {WM_HOTKEY, VK_F1, (std::intptr_t{VK_F1} << 16) | kHotKeyUp, true, false, true},
    };
    for (const auto& row : rows) {
        form_.keys.clear();
        listener_.keys.clear();
        post(row.message, row.message == WM_HOTKEY ? 0 : row.vk, row.lparam);
        const int code = key_code_from_vk(row.vk);
        EXPECT_EQ(listener_.keys.size(), row.message == WM_HOTKEY ? 0u : 1u) << row.vk;
        ASSERT_EQ(form_.keys.size(), row.reaches_form ? 1u : 0u) << row.vk;
        if (!row.reaches_form)
            continue;
        EXPECT_EQ(form_.keys[0].code, code);
        EXPECT_EQ(form_.keys[0].down, row.down) << row.message;
        EXPECT_EQ(form_.keys[0].first, row.first) << row.message;
    }
    post(WM_CHAR, L'a', 0);
    post(WM_CHAR, 8, 0);  // a control character is not typed text
    EXPECT_EQ(form_.chars, L"a");
}

TEST_F(ShellTest, CloseAsksTheListener) {
    listener_.closable = false;
    post(WM_CLOSE, 0, 0);
    EXPECT_FALSE(quit_pending());
    listener_.closable = true;
    post(WM_CLOSE, 0, 0);
    EXPECT_TRUE(quit_pending());
    EXPECT_EQ(app_.run(), 0);
}

TEST_F(ShellTest, WithoutADisplayTheWindowAndItsTimerGoOn) {
    platform::set_displays_available(false);
    app_.enter_display_mode(0);
    EXPECT_EQ(app_.window().display(), nullptr);
    EXPECT_TRUE(app_.window().window_mode());
    clock_.advance(GameBase::kFrameTimerMs);
    pump_messages();  // the timer's update, then the paint it asks for
    ASSERT_EQ(form_.updates.size(), 1u);
    EXPECT_DOUBLE_EQ(form_.updates[0], 0.04);
    const PixelBuffer& frame = app_.window().main_window()->last_frame();
    ASSERT_EQ(frame.width(), 240);
    EXPECT_EQ(frame.pixels()[0], form_.pixel());
}

TEST_F(ShellTest, DisplayModeRunsFramesUntilQuit) {
    app_.enter_display_mode(0);
    form_.on_update = [&] {
        if (form_.updates.size() == 3)
            app_.quit();
    };
    EXPECT_EQ(app_.run(), 0);
    EXPECT_EQ(form_.updates.size(), 3u);
    const PixelBuffer& frame = app_.window().main_window()->last_frame();
    ASSERT_EQ(frame.height(), 320);
    EXPECT_EQ(frame.pixels()[frame.pitch() / 2 * 319 + 239], form_.pixel());
}

TEST_F(ShellTest, ASkinExceptionInAFrameIsLoggedAndTheLoopGoesOn) {
    app_.enter_display_mode(0);
    form_.on_update = [&] {
        if (form_.updates.size() == 1)
            throw_node_not_found_in_skin(L"dlgMissing");
        if (form_.updates.size() == 2)
            app_.quit();
    };
    EXPECT_EQ(app_.run(), 0);
    EXPECT_EQ(form_.updates.size(), 2u);
}

TEST_F(ShellTest, ASecondStartsCommandLineReachesTheListener) {
    // The server has announced it before it answers.
    EXPECT_EQ(hand_over("TrevaskClass_ShellTest", L"record"), HandOver::taken);
    pump_messages();
    EXPECT_EQ(listener_.lines, std::vector<std::wstring>{L"record"});
}

TEST(ShellWindow, NoWindowLetsGoOfTheLockAndRunFails) {
    test::TempDevice device;
    test::RuntimeFolder runtime;
    ASSERT_FALSE(os::show_running_instance_open_bracket(L"", L"Lonely"));
    EXPECT_EQ(InstanceLock::acquire("TrevaskClass_Lonely", 0), nullptr);
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        Application app(L"Lonely");
        EXPECT_FALSE(app.has_window());
        EXPECT_NE(InstanceLock::acquire("TrevaskClass_Lonely", 0), nullptr);
        EXPECT_EQ(app.run(), 1);
    }
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
