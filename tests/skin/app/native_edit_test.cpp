#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/registry/registry.h"
#include "platform/display/device_chrome.h"
#include "platform/display/message_box.h"
#include "platform/display/virtual_keys.h"
#include "platform/display/window_messages.h"
#include "platform/edit/native_edit_box.h"
#include "platform/instance/instance_channel.h"
#include "platform/messages/message_queue.h"
#include "skin/app/application.h"
#include "skin/app/game_base.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/form.h"
#include "tests/skin/app/probe_form.h"
#include "tests/skin/text_element/text_fixture.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace {

using namespace platform;

struct Changes : EditListener {
    void on_text_changed(EditElement* sender) override { texts.push_back(sender->text()); }
    std::vector<std::wstring> texts;
};

// The application as the host of the edits: the native edit box over the
// edit that types through it, the keyboard's way into it, and the input
// panel preference.
class NativeEditTest : public ::testing::Test {
  protected:
    NativeEditTest() {
        clear_device_chrome_calls();
        app_.show_form(&form_, false);
        for (EditElement* e : {&first_, &second_}) {
            TextStyle s;
            s.font = FontHandle(FontDesc(L"Sans", 12, 1));
            s.color = {255, 255, 255, 255};
            s.halign = HALIGN_LEFT;
            e->set_style(s);
            e->set_native(true);
            e->set_background_color({0, 0, 255, 255});
        }
        first_.set_x(10, 100);
        first_.set_y(20, 16);
        second_.set_x(10, 100);
        second_.set_y(60, 16);
        first_.set_text(L"Anna");
        second_.set_text(L"Bob");
        first_.set_edit_listener(&changes_);
    }
    ~NativeEditTest() override {
        app_.set_native_edit(nullptr, true);
        app_.close_form(&form_);
        Message m;
        while (peek_message(&m, 0, 0, 0, true)) {
        }
    }
    void post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        ASSERT_TRUE(post_message(app_.window().hwnd(), message, wparam, lparam));
        pump_messages();
    }
    static bool sip_preference_stored() {
        bool on = true;
        (void)os::reg_get_bool(L"HKEY_CURRENT_USER\\Software\\DORV", L"SIPPreference", &on);
        return on;
    }

    test::RuntimeFolder runtime_;
    test::TempDevice device_;
    test::TestClock clock_;
    test::FakeFontBackend fonts_{test::narrow_font()};
    Application app_{L"EditTest"};
    Form form_;
    EditElement& first_ = *new EditElement(&form_);
    EditElement& second_ = *new EditElement(&form_);
    Changes changes_;
};

TEST_F(NativeEditTest, TheApplicationIsTheProcesssEditHost) {
    EXPECT_EQ(EditHost::current(), &app_);
}

TEST_F(NativeEditTest, TheBoxLiesOverTheEditWithItsTextAndColours) {
    first_.take_focus();
    EXPECT_EQ(app_.focused_edit(), &first_);
    NativeEditBox* box = app_.native_box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->is_shown());
    EXPECT_EQ(box->text(), L"Anna");
    EXPECT_EQ(box->selection_start(), 4);
    EXPECT_EQ(box->rect().x, 10);
    EXPECT_EQ(box->rect().y, 20);
    EXPECT_EQ(box->rect().width, 100);
    // Typing is painted window-style meanwhile.
    EXPECT_EQ(app_.window().display(), nullptr);
    // A new place of the edit moves the box.
    first_.set_y(40, 16);
    app_.place_native_edit(&first_);
    EXPECT_EQ(box->rect().y, 40);
    app_.place_native_edit(&second_);  // not the focused one
    EXPECT_EQ(box->rect().y, 40);
}

TEST_F(NativeEditTest, WhatIsTypedIntoTheBoxReachesTheEditOnce) {
    first_.take_focus();
    changes_.texts.clear();
    post(WM_CHAR, L'!', 0);
    EXPECT_EQ(first_.text(), L"Anna!");
    // Backspace: the key does not delete in the edit as well as in the box.
    post(WM_KEYDOWN, VK_BACK, key_flags(true, false));
    post(WM_CHAR, 8, 0);
    post(WM_KEYUP, VK_BACK, key_flags(false, false));
    EXPECT_EQ(first_.text(), L"Anna");
    // The caret keys move in the box.
    post(WM_KEYDOWN, VK_HOME, key_flags(true, false));
    post(WM_CHAR, L'>', 0);
    EXPECT_EQ(first_.text(), L">Anna");
    EXPECT_EQ(changes_.texts, (std::vector<std::wstring>{L"Anna!", L"Anna", L">Anna"}));
}

TEST_F(NativeEditTest, AnotherEditGetsTheBoxWithItsOwnText) {
    first_.take_focus();
    second_.take_focus();
    EXPECT_EQ(app_.focused_edit(), &second_);
    ASSERT_NE(app_.native_box(), nullptr);
    EXPECT_EQ(app_.native_box()->text(), L"Bob");
    EXPECT_EQ(app_.native_box()->rect().y, 60);
    post(WM_CHAR, L'!', 0);
    EXPECT_EQ(second_.text(), L"Bob!");
    EXPECT_EQ(first_.text(), L"Anna");
}

TEST_F(NativeEditTest, GivingTheKeyboardBackRemovesTheBoxAndKeepsThePanelPreference) {
    app_.enter_display_mode(0);
    first_.take_focus();
    app_.set_native_edit(nullptr, true);
    EXPECT_EQ(app_.focused_edit(), nullptr);
    EXPECT_EQ(app_.native_box(), nullptr);
    // The display comes back.
    EXPECT_NE(app_.window().display(), nullptr);
    // A device without an input panel: never up, so the preference is off.
    EXPECT_FALSE(sip_preference_stored());
    EXPECT_FALSE(app_.window().sip_preference());
    const std::vector<std::string> calls = device_chrome_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "input_panel_up"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "set_input_panel_preference 0"), calls.end());
    // Characters go to the form again.
    post(WM_CHAR, L'x', 0);
    EXPECT_EQ(first_.text(), L"Anna");
}

TEST(NativeEditPanel, APanelThatWasUpIsRaisedForTheNextEdit) {
    test::RuntimeFolder runtime;
    test::TempDevice device;
    test::TestClock clock;
    test::FakeFontBackend fonts{test::narrow_font()};
    // Read when the window is made.
    EXPECT_TRUE(os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"SIPPreference", 1));
    Application app(L"PanelTest");
    EXPECT_TRUE(app.window().sip_preference());
    Form form;
    EditElement* edit = new EditElement(&form);
    clear_device_chrome_calls();
    app.set_native_edit(edit, false);
    EXPECT_EQ(device_chrome_calls(), std::vector<std::string>{"set_input_panel_preference 1"});
    app.set_native_edit(nullptr, false);
}

struct BoxWatcher : ApplicationListener {
    bool on_other_instance_started(const std::wstring& line) override {
        lines.push_back(line);
        return true;
    }
    bool on_key(const KeyEvent&) override {
        show_message_box(L"EditTest", L"Something to read");
        return true;
    }
    std::vector<std::wstring> lines;
};

TEST_F(NativeEditTest, ACommandLineHandedOverWhileAMessageBoxShowsIsQueued) {
    BoxWatcher watcher;
    app_.set_listener(&watcher);
    HandOver while_shown = HandOver::no_instance;
    set_message_box_wait([&] {
        EXPECT_TRUE(message_box_showing());
        while_shown = hand_over("TrevaskClass_EditTest", L"call");
    });
    post(WM_KEYDOWN, VK_F1, key_flags(true, false));
    set_message_box_wait(nullptr);
    EXPECT_EQ(while_shown, HandOver::taken);
    pump_messages();
    EXPECT_EQ(watcher.lines, std::vector<std::wstring>{L"call"});
    app_.set_listener(nullptr);
}

TEST_F(NativeEditTest, WithoutItsOwnAnswerALaterStartBringsTheWindowBack) {
    ApplicationListener plain;
    app_.set_listener(&plain);
    app_.minimize();
    ASSERT_TRUE(app_.window().main_window()->minimized());
    ASSERT_EQ(hand_over("TrevaskClass_EditTest", L""), HandOver::taken);
    pump_messages();
    EXPECT_FALSE(app_.window().main_window()->minimized());
    app_.set_listener(nullptr);
}

}  // namespace
