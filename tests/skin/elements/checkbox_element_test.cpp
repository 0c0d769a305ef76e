#include "skin/elements/checkbox_element.h"

#include <gtest/gtest.h>

#include <string>

#include "skin/elements/form.h"
#include "skin/framework/skin_exceptions.h"
#include "tests/skin/elements/recording_listeners.h"

namespace {

// A checkbox over x 10..29, y 10..29 of a 100 x 100 form, with the state
// buttons "#state_0" .. "#state_<buttons - 1>" filling it.
struct CheckboxFixture {
    explicit CheckboxFixture(int buttons) {
        form.set_visible(true);
        checkbox = new CheckboxElement(&form);
        checkbox->set_id(L"chkAuto");
        checkbox->set_anchors(MIN_SIDE, MIN_SIDE);
        checkbox->set_borders({10, 10}, {0, 0});
        checkbox->set_design_size({20, 20});
        for (int i = 0; i < buttons; ++i)
            (new ButtonElement(checkbox))->set_id(L"#state_" + std::to_wstring(i));
        form.set_x(0, 100);
        form.set_y(0, 100);
    }
    void click() {
        form.on_touch({15, 15, 0, true, false});
        form.on_touch({15, 15, 0, false, false});
    }
    // The indices of the visible state buttons, as digits.
    std::string visible() const {
        std::string out;
        for (size_t i = 0; i < checkbox->state_buttons().size(); ++i)
            if (checkbox->state_buttons()[i]->is_visible())
                out += std::to_string(i);
        return out;
    }

    Form form;
    CheckboxElement* checkbox;
    test::RecordingCheckboxListener listener;
};

TEST(Checkbox, ClicksCycleThroughTheStates) {
    CheckboxFixture f(3);
    f.checkbox->bind_states(3);
    EXPECT_EQ(f.visible(), "0");
    f.checkbox->set_checkbox_listener(&f.listener);
    f.listener.takes_clicks = false;
    std::string states;
    for (int i = 0; i < 4; ++i) {
        f.click();
        states += std::to_string(f.checkbox->state());
        EXPECT_EQ(f.visible(), std::to_string(f.checkbox->state()));
    }
    EXPECT_EQ(states, "1201");
    EXPECT_EQ(f.listener.journal,
              "click;state 1 true;click;state 2 true;click;state 0 true;click;state 1 true;");
}

TEST(Checkbox, WithoutAListenerItAdvancesItself) {
    CheckboxFixture f(2);
    f.checkbox->bind_states(2);
    f.click();
    EXPECT_EQ(f.checkbox->state(), 1);
    f.click();
    EXPECT_EQ(f.checkbox->state(), 0);
}

TEST(Checkbox, AListenerThatTakesTheClickDecidesAlone) {
    CheckboxFixture f(2);
    f.checkbox->bind_states(2);
    f.checkbox->set_checkbox_listener(&f.listener);
    f.click();
    EXPECT_EQ(f.checkbox->state(), 0);
    EXPECT_EQ(f.listener.journal, "click;");
}

TEST(Checkbox, SetStateTellsTheListenerOnlyOfChangesAndIgnoresStatesItLacks) {
    CheckboxFixture f(3);
    f.checkbox->bind_states(3);
    f.checkbox->set_checkbox_listener(&f.listener);
    f.checkbox->set_state(0, true);
    f.checkbox->set_state(2, false);
    f.checkbox->set_state(5, true);
    f.checkbox->set_state(-1, true);
    EXPECT_EQ(f.checkbox->state(), 2);
    EXPECT_EQ(f.visible(), "2");
    EXPECT_EQ(f.listener.journal, "state 2 false;");
}

TEST(Checkbox, TheTextGoesToTheVisibleStateButton) {
    CheckboxFixture f(2);
    f.checkbox->set_text(L"Auto");
    f.checkbox->bind_states(2);
    EXPECT_EQ(f.checkbox->state_buttons()[0]->text(), L"Auto");
    EXPECT_EQ(f.checkbox->state_buttons()[1]->text(), L"");
    f.checkbox->next_state(true);
    EXPECT_EQ(f.checkbox->state_buttons()[1]->text(), L"Auto");
}

TEST(Checkbox, AMissingStateButtonThrows) {
    CheckboxFixture f(1);
    try {
        f.checkbox->bind_states(2);
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotFound& e) {
        EXPECT_EQ(e.container_id, L"chkAuto");
        EXPECT_EQ(e.child_id, L"#state_1");
    }
}

TEST(Checkbox, NoStatesCountAsOne) {
    for (int states : {0, -4}) {
        CheckboxFixture f(2);
        f.checkbox->bind_states(states);
        ASSERT_EQ(f.checkbox->state_buttons().size(), 1u) << states;
        f.click();
        f.checkbox->next_state(true);
        EXPECT_EQ(f.checkbox->state(), 0) << states;
        EXPECT_EQ(f.visible(), "0") << states;
    }
}

}  // namespace
