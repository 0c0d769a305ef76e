#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/document/document.h"
#include "platform/display/pixel_buffer.h"
#include "platform/display/window_messages.h"
#include "platform/messages/message_queue.h"
#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/app/element_types.h"
#include "skin/app/game_base.h"
#include "skin/elements/element.h"
#include "skin/language/language_choice.h"
#include "skin/store/properties_impl.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace test {

// FNV-1a over a frame's pixels, line by line in memory order: what a screen's
// picture test compares with its committed value.
inline std::uint64_t frame_hash(const platform::PixelBuffer& frame) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const unsigned char*>(frame.pixels()) +
                           std::size_t(y) * std::size_t(frame.pitch());
        for (int x = 0; x < frame.width() * 2; ++x) hash = (hash ^ line[x]) * 1099511628211ull;
    }
    return hash;
}

// What a screen lives in when the program runs, made for a test: a fresh
// device whose program folder is the build tree (so "%app_path%" holds the
// built language files and skins/bin), the manual clock, SDL's dummy video
// driver, the file sound backend, the Application "Vellomir" in display mode,
// the Document, and the main store with "english.lng" and "default.skin"
// loaded and the element types registered.
//
// Screens made by a test are members of the derived fixture or locals of the
// test body, so they die before the store, the document and the application.
// Input goes through the window's message queue, as the host's events do.
class ScreenFixture : public ::testing::Test {
  protected:
    ScreenFixture() {
        EXPECT_TRUE(app_.has_window());
        app_.enter_display_mode(0);
        EXPECT_TRUE(store_.parse_file(language_file(L"english"))) << "no built english.lng";
        EXPECT_TRUE(
            Properties::load_skin(store_, L"%app_path%/skins/bin/default.skin", ScreenInfo()))
            << "no built default.skin";
    }
    ~ScreenFixture() override {
        // A quit or an input left by a test must not reach the next one.
        platform::Message m;
        while (platform::peek_message(&m, 0, 0, 0, true)) {
        }
    }

    // --- frames ---
    // n frames of the message loop: the clock moves on by ms, the timers and
    // queued messages run, then one frame is updated and drawn.
    void run_frames(int n, unsigned ms = 20) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(ms);
            platform::pump_messages();
            app_.window().tick(false);
        }
    }

    // --- the form stack ---
    std::vector<Element*> stack() const {
        std::vector<Element*> forms;
        for (const Application::FormEntry& entry : app_.forms()) forms.push_back(entry.form);
        return forms;
    }
    Element* top_form() const { return app_.forms().empty() ? nullptr : app_.forms().back().form; }
    bool top_is_popup() const { return !app_.forms().empty() && app_.forms().back().popup; }
    bool on_stack(const Element* form) const { return ::on_stack(form); }

    // --- input ---
    // The descendant of the top form with that id; null (and a failure) when
    // there is none.
    Element* find_on_top(const std::wstring& id) {
        Element* top = top_form();
        Element* found = top ? top->find(id) : nullptr;
        if (!found)
            ADD_FAILURE() << "no element " << std::string(id.begin(), id.end())
                          << " on the top form";
        return found;
    }
    // Down and up at the element's centre, as the stylus would.
    bool tap(Element* e) {
        if (!e)
            return false;
        // Placed by the frame that shows it; a form just shown has not had one.
        if (e->is_layout_pending() || e->width() == 0)
            run_frames(1);
        tap_at(e->x() + e->width() / 2, e->y() + e->height() / 2);
        return true;
    }
    // The element of that id on the top form.
    bool tap(const std::wstring& id) { return tap(find_on_top(id)); }
    void tap_at(int x, int y) {
        post(platform::WM_LBUTTONDOWN, 0, platform::pack_point(x, y));
        post(platform::WM_LBUTTONUP, 0, platform::pack_point(x, y));
    }
    // A virtual key (platform/display/virtual_keys.h) pressed and let go.
    void press_key(unsigned vk) {
        key_down(vk);
        key_up(vk);
    }
    void key_down(unsigned vk) { post(platform::WM_KEYDOWN, vk, platform::key_flags(true, false)); }
    void key_up(unsigned vk) { post(platform::WM_KEYUP, vk, platform::key_flags(false, false)); }
    // Typed characters, one message each.
    void type(const std::wstring& text) {
        for (wchar_t c : text) post(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 0);
    }
    // Posts to the main window and handles everything queued.
    void post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        ASSERT_TRUE(platform::post_message(app_.window().hwnd(), message, wparam, lparam));
        platform::pump_messages();
    }

    // Before anything reads the device's configuration or opens SDL.
    struct Environment {
        explicit Environment(const TempDevice& device) {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            device.write_device_ini(std::string("[system]\nprogram = ") + VELLOMIR_PROGRAM_FOLDER +
                                    "\n[audio]\nbackend = file\noutput = speaker.wav\n"
                                    "speed = fast\n");
        }
    };
    // The factory is process-wide: registered for one test, gone after it.
    struct ElementTypes {
        ElementTypes() { register_element_types(); }
        ~ElementTypes() { unregister_element_types(); }
    };

    // First: it makes a device of its own for the folder, which the test's
    // device then replaces.
    RuntimeFolder runtime_;
    TempDevice device_;
    Environment environment_{device_};
    TestClock clock_;
    ElementTypes types_;
    Application app_{L"Vellomir"};
    Document document_;
    PropertiesImpl store_;
};

}  // namespace test
