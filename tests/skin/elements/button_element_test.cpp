#include "skin/elements/button_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/elements/form.h"
#include "skin/framework/skin_exceptions.h"
#include "tests/skin/elements/recording_listeners.h"

namespace {

// A 100 x 100 form with one button over x 10..29, y 10..29, its pictures
// chosen by the test.
struct ButtonFixture {
    explicit ButtonFixture(const std::vector<const wchar_t*>& pictures = {L"#normal", L"#pressed",
                                                                          L"#disabled"}) {
        form.set_visible(true);
        holder = new Element(&form);
        button = new ButtonElement(holder);
        button->set_anchors(MIN_SIDE, MIN_SIDE);
        button->set_borders({10, 10}, {0, 0});
        button->set_design_size({20, 20});
        for (const wchar_t* id : pictures) (new Element(button))->set_id(id);
        button->find_pictures();
        button->set_button_listener(&listener);
        place();
    }
    void place() {
        form.set_x(0, 100);
        form.set_y(0, 100);
    }
    void touch(int x, int y, bool pressed, bool cancelled = false) {
        form.on_touch({x, y, 0, pressed, cancelled});
    }
    void move(int x, int y) { form.on_touch_move({x, y, 0, false, false}); }
    bool key(int code, bool down, bool first = true) { return form.on_key({code, down, first}); }
    // The one picture shown, or "none".
    std::wstring shown() const {
        std::wstring out = L"none";
        for (Element* child : button->children())
            if (child->is_visible())
                out = child->id();
        return out;
    }

    Form form;
    Element* holder;
    ButtonElement* button;
    test::RecordingButtonListener listener;
};

struct TouchStep {
    enum Kind { press, move, release, cancel, hide_form, disable, enable, hide, show } kind;
    int x = 0;
    int y = 0;
};

struct TouchCase {
    const char* name;
    std::vector<TouchStep> steps;
    int keep_x;
    std::string journal;
};

TEST(ButtonTouch, PressesDragsAndClicks) {
    using S = TouchStep;
    const auto press = [](int x, int y) { return S{S::press, x, y}; };
    const auto move = [](int x, int y) { return S{S::move, x, y}; };
    const auto release = [](int x, int y) { return S{S::release, x, y}; };
    const auto cancel = [](int x, int y) { return S{S::cancel, x, y}; };
    const S hide_form{S::hide_form}, disable{S::disable}, enable{S::enable};
    const S hide{S::hide}, show{S::show};
    // What the listener hears of a press at 15,15, of its cancel and of a
    // click at 16,16.
    const std::string pressed = "drag 15,15 0,0;press 15,15;";
    const std::string cancelled = pressed + "press 15,15 cancel;";
    const std::string clicked_at_16 = "drag 16,16 0,0;press 16,16;press 16,16;click 16,16;";
    using Steps = std::vector<S>;
    const Steps moved_out = {press(15, 15), move(50, 17), release(50, 17)};
    const Steps out_and_back = {press(15, 15), move(50, 15), move(25, 15), release(25, 15)};
    const Steps small_moves = {press(15, 15), move(18, 15), move(19, 15), release(19, 15)};
    // clang-format off
    const Steps disabled_a_while = {press(15, 15), disable, release(15, 15), enable, press(16, 16), release(16, 16)};
    const std::vector<TouchCase> cases = {
        {"press and release inside clicks", {press(15, 15), release(20, 20)}, 0, pressed + "press 20,20;click 20,20;"},
        {"press inside, move out, release out: no click", moved_out, 0, pressed + "drag 50,17 35,2;press 50,17;"},
        {"leaving and coming back clicks", out_and_back, 0, pressed + "drag 50,15 35,0;drag 25,15 -25,0;press 25,15;click 25,15;"},
        {"the form hidden cancels without a click", {press(15, 15), hide_form, release(15, 15)}, 0, cancelled},
        {"a cancelled release does not click", {press(15, 15), cancel(15, 15)}, 0, cancelled},
        {"keep_x comes back with the next move", small_moves, 3, pressed + "drag 18,15 3,0;drag 19,15 4,0;press 19,15;click 19,15;"},
        {"a press outside reaches nothing", {press(50, 50), release(15, 15)}, 0, ""},
        {"disabled while pressed: cancelled, no click; clicks again once enabled", disabled_a_while, 0, cancelled + clicked_at_16},
        {"hidden while pressed: cancelled at once", {press(15, 15), hide, release(15, 15), show}, 0, cancelled},
    };
    // clang-format on
    for (const TouchCase& c : cases) {
        ButtonFixture f;
        f.listener.keep_x = c.keep_x;
        for (const TouchStep& s : c.steps) {
            switch (s.kind) {
                case S::press:
                    f.touch(s.x, s.y, true);
                    break;
                case S::move:
                    f.move(s.x, s.y);
                    break;
                case S::release:
                    f.touch(s.x, s.y, false);
                    break;
                case S::cancel:
                    f.touch(s.x, s.y, false, true);
                    break;
                case S::hide_form:
                    f.form.set_visible(false);
                    break;
                case S::disable:
                    f.holder->set_enabled(false);
                    break;
                case S::enable:
                    f.holder->set_enabled(true);
                    break;
                case S::hide:
                    f.button->set_visible(false);
                    break;
                case S::show:
                    f.button->set_visible(true);
                    break;
            }
        }
        EXPECT_EQ(f.listener.journal, c.journal) << c.name;
        EXPECT_FALSE(f.button->is_pressed()) << c.name;
        EXPECT_EQ(f.shown(), f.button->is_effectively_enabled() ? L"#normal" : L"#disabled")
            << c.name;
    }
}

TEST(ButtonTouch, WithoutAListenerThePicturesStillFollow) {
    ButtonFixture f;
    f.button->set_button_listener(nullptr);
    f.touch(15, 15, true);
    EXPECT_EQ(f.shown(), L"#pressed");
    f.touch(15, 15, false);
    EXPECT_EQ(f.shown(), L"#normal");
}

TEST(ButtonKeys, TheBoundKeyPressesAndClicksAtKeyUp) {
    ButtonFixture f;
    f.button->set_bind_key(KEY_SOFT_LEFT);
    EXPECT_FALSE(f.key(KEY_SOFT_RIGHT, true));
    EXPECT_TRUE(f.key(key_code_from_vk(112), true));  // F1
    EXPECT_EQ(f.shown(), L"#pressed");
    EXPECT_TRUE(f.key(KEY_SOFT_LEFT, true, false));  // repeats change nothing
    EXPECT_TRUE(f.key(KEY_SOFT_LEFT, true, false));
    EXPECT_TRUE(f.key(KEY_SOFT_LEFT, false));
    EXPECT_EQ(f.listener.journal, "press 20,20;press 20,20;click 20,20;");
    EXPECT_EQ(f.shown(), L"#normal");
}

TEST(ButtonKeys, NoKeyBoundTakesNoKey) {
    ButtonFixture f;
    EXPECT_FALSE(f.key(KEY_NONE, true));
    EXPECT_FALSE(f.key(KEY_ENTER, true));
    EXPECT_EQ(f.listener.journal, "");
}

TEST(ButtonKeys, AStylusHeldOnTheButtonSwallowsTheKeysClick) {
    ButtonFixture f;
    f.button->set_bind_key(KEY_ENTER);
    f.touch(15, 15, true);
    f.key(KEY_ENTER, true);
    f.key(KEY_ENTER, false);
    EXPECT_EQ(f.listener.journal, "drag 15,15 0,0;press 15,15;");
    EXPECT_TRUE(f.button->is_pressed());
    f.touch(15, 15, false);
    EXPECT_EQ(f.listener.journal, "drag 15,15 0,0;press 15,15;press 15,15;click 15,15;");
}

TEST(ButtonKeys, DisabledWhilePressedAndEnabledAgainTheKeyWorks) {
    ButtonFixture f;
    f.button->set_bind_key(KEY_ENTER);
    f.touch(15, 15, true);
    f.key(KEY_ENTER, true);
    f.holder->set_enabled(false);
    EXPECT_FALSE(f.button->is_pressed());
    EXPECT_EQ(f.shown(), L"#disabled");
    EXPECT_FALSE(f.key(KEY_ENTER, false));  // the form hands a disabled button no key
    f.touch(15, 15, false);
    f.holder->set_enabled(true);
    f.listener.journal.clear();
    f.key(KEY_ENTER, true);
    f.key(KEY_ENTER, false);
    EXPECT_EQ(f.listener.journal, "press 20,20;press 20,20;click 20,20;");
}

struct PictureCase {
    const char* name;
    std::vector<const wchar_t*> pictures;
    enum State { normal, pressed, disabled, parent_disabled } state;
    const wchar_t* shown;
};

TEST(ButtonPictures, TheStateChoosesOnePicture) {
    const std::vector<const wchar_t*> all = {L"#normal", L"#pressed", L"#disabled"};
    const std::vector<const wchar_t*> normal_only = {L"#normal"};
    const std::vector<const wchar_t*> no_normal = {L"#pressed", L"#disabled"};
    const std::vector<PictureCase> cases = {
        {"normal", all, PictureCase::normal, L"#normal"},
        {"pressed", all, PictureCase::pressed, L"#pressed"},
        {"disabled", all, PictureCase::disabled, L"#disabled"},
        {"disabled through a parent", all, PictureCase::parent_disabled, L"#disabled"},
        {"pressed without #pressed", normal_only, PictureCase::pressed, L"#normal"},
        {"disabled without #disabled", normal_only, PictureCase::disabled, L"#normal"},
        {"no #normal, normal", no_normal, PictureCase::normal, L"none"},
        {"no #normal, pressed", no_normal, PictureCase::pressed, L"#pressed"},
        {"no pictures at all", {}, PictureCase::pressed, L"none"},
    };
    for (const PictureCase& c : cases) {
        ButtonFixture f(c.pictures);
        switch (c.state) {
            case PictureCase::normal:
                break;
            case PictureCase::pressed:
                f.touch(15, 15, true);
                break;
            case PictureCase::disabled:
                f.button->set_enabled(false);
                break;
            case PictureCase::parent_disabled:
                f.holder->set_enabled(false);
                break;
        }
        EXPECT_EQ(f.shown(), c.shown) << c.name;
    }
}

TEST(ButtonText, GoesToTheHashTextDescendant) {
    // A stand-in text element: it takes set_text_of for its own id.
    struct Text : Element {
        using Element::Element;
        void set_text_of(const std::wstring& id, const std::wstring& text) override {
            if (id == this->id())
                shown = text, ++calls;
            Element::set_text_of(id, text);
        }
        std::wstring shown;
        int calls = 0;
    };
    ButtonFixture f;
    Text* text = new Text(new Element(f.button));
    text->set_id(L"#text");
    f.button->set_text(L"Record");
    f.button->set_text(L"Record");
    EXPECT_EQ(text->shown, L"Record");
    EXPECT_EQ(text->calls, 1);
}

TEST(ButtonBinding, FindAndBindSetBothListeners) {
    ButtonFixture f;
    f.button->set_id(L"btnRecord");
    (new Element(&f.form))->set_id(L"notAButton");
    test::RecordingButtonListener other;
    ButtonElement* out = nullptr;
    EXPECT_FALSE(find_button(out, &f.form, L"missing", &other));
    EXPECT_FALSE(find_button(out, &f.form, L"notAButton", &other));
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(find_button(out, &f.form, L"btnRecord", &other));
    EXPECT_EQ(out, f.button);
    EXPECT_EQ(f.button->button_listener(), &other);
    EXPECT_EQ(f.button->listener(), static_cast<ElementListener*>(&other));
    bind_button(out, &f.form, L"btnRecord", nullptr);
    EXPECT_EQ(f.button->button_listener(), nullptr);
    EXPECT_EQ(f.button->listener(), nullptr);

    f.form.set_id(L"FormMain");
    try {
        bind_button(out, &f.form, L"btnStop", nullptr);
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotFound& e) {
        EXPECT_EQ(e.container_id, L"FormMain");
        EXPECT_EQ(e.child_id, L"btnStop");
    }
}

TEST(ButtonLife, RegistersWithItsFormForItsWholeLife) {
    ButtonFixture f;
    EXPECT_EQ(f.form.input().size(), 1u);
    delete f.button;
    EXPECT_TRUE(f.form.input().empty());
}

}  // namespace
