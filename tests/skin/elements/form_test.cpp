#include "skin/elements/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An input element over a fixed rectangle that writes what it receives.
class Probe : public Element {
  public:
    Probe(Element* parent, std::string name, std::string& journal, bool handles = true)
        : Element(parent), name(std::move(name)), journal(journal), handles(handles) {
        form()->register_input(this);
    }
    ~Probe() override { form()->unregister_input(this); }

    bool on_touch(const TouchEvent& e) override {
        journal += name +
                   (e.pressed     ? " press "
                    : e.cancelled ? " cancel "
                                  : " release ") +
                   std::to_string(e.x) + ";";
        // The hook may destroy this element: nothing of it is read after.
        const bool result = handles;
        if (on_touch_hook) {
            const std::function<void()> hook = on_touch_hook;
            hook();
        }
        return result;
    }
    void on_touch_move(const TouchEvent& e) override {
        journal += name + " move " + std::to_string(e.x) + ";";
    }
    bool on_key(const KeyEvent& e) override {
        journal += name + " key " + std::to_string(e.code) + ";";
        return handles;
    }
    bool on_char(const std::wstring&) override {
        journal += name + " char;";
        return handles;
    }

    std::string name;
    std::string& journal;
    bool handles;
    std::function<void()> on_touch_hook;
};

TouchEvent press(int x, int y) {
    return {x, y, 0, true, false};
}
TouchEvent release(int x, int y) {
    return {x, y, 0, false, false};
}
TouchEvent move(int x, int y) {
    return {x, y, 0, false, false};
}

struct Fixture {
    // A over x 0..59, B over x 40..99 (registered later, so asked first);
    // both over y 0..9 of a 100 x 10 form.
    Fixture(bool a_handles, bool b_handles) {
        form.set_visible(true);
        a = new Probe(&form, "A", journal, a_handles);
        a->set_anchors(MIN_SIDE, BOTH_SIDE);
        a->set_design_size({60, 0});
        b = new Probe(&form, "B", journal, b_handles);
        b->set_anchors(MAX_SIDE, BOTH_SIDE);
        b->set_design_size({60, 0});
        form.set_x(0, 100);
        form.set_y(0, 10);
    }
    std::string journal;
    Form form;
    Probe* a;
    Probe* b;
};

TEST(FormDispatch, Table) {
    enum Kind { PRESS, RELEASE, MOVE };
    struct Step {
        Kind kind;
        int x;
    };
    struct Case {
        const char* name;
        bool a_handles, b_handles;
        std::vector<Step> steps;
        const char* journal;
    };
    // Most rows have both elements take what reaches them.
    const auto both_handle = [](const char* name, std::vector<Step> steps, const char* journal) {
        return Case{name, true, true, std::move(steps), journal};
    };
    const std::vector<Step> tap_at_50 = {{PRESS, 50}, {RELEASE, 50}};
    const std::vector<Step> drag_over_both = {{PRESS, 10}, {MOVE, 50}, {MOVE, 90}, {RELEASE, 90}};
    const std::vector<Step> hover = {{MOVE, 50}, {MOVE, 10}, {MOVE, 200}};
    // clang-format off
    const std::vector<Step> extra_touches = {{RELEASE, 10}, {PRESS, 10}, {PRESS, 90}, {RELEASE, 90}, {RELEASE, 90}};
    const Case cases[] = {
        both_handle("overlap: the one registered later is asked first, takes it", tap_at_50, "B press 50;B release 50;"),
        {"a declining element is still captured", true, false, tap_at_50, "B press 50;A press 50;B release 50;A release 50;"},
        both_handle("a press outside every element captures nothing", {{PRESS, 200}, {RELEASE, 200}}, ""),
        both_handle("a release outside still reaches the capture", {{PRESS, 10}, {RELEASE, 300}}, "A press 10;A release 300;"),
        both_handle("moves go to the capture only", drag_over_both, "A press 10;A move 50;A move 90;A release 90;"),
        both_handle("hover: uncaptured moves reach every element hit", hover, "B move 50;A move 50;A move 10;"),
        both_handle("a second press and a stray release are ignored", extra_touches, "A press 10;A release 90;"),
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.a_handles, c.b_handles);
        for (const Step& s : c.steps) {
            if (s.kind == PRESS)
                f.form.on_touch(press(s.x, 5));
            else if (s.kind == RELEASE)
                f.form.on_touch(release(s.x, 5));
            else
                f.form.on_touch_move(move(s.x, 5));
        }
        EXPECT_EQ(f.journal, c.journal);
        EXPECT_TRUE(f.form.captured().empty());
    }
}

TEST(FormDispatch, PressResultSaysWhetherSomethingIsCaptured) {
    Fixture f(false, false);
    EXPECT_TRUE(f.form.on_touch(press(10, 5)));
    EXPECT_FALSE(f.form.on_touch(release(10, 5)));
    EXPECT_FALSE(f.form.on_touch(press(500, 5)));
}

TEST(FormDispatch, HiddenOrDisabledElementsTakeNoInput) {
    Fixture f(true, true);
    f.b->set_visible(false);
    f.form.on_touch(press(50, 5));
    f.form.on_touch(release(50, 5));
    f.b->set_visible(true);
    f.b->set_enabled(false);
    f.form.on_key({7, true, true});
    EXPECT_EQ(f.journal, "A press 50;A release 50;A key 7;");
}

TEST(FormDispatch, HidingDuringAPressCancelsIt) {
    Fixture f(true, false);
    f.form.on_touch(press(50, 5));
    f.b->set_enabled(false);  // whatever their own state, the captured hear of it
    f.form.set_visible(false);
    f.form.on_touch(release(50, 5));
    EXPECT_EQ(f.journal, "B press 50;A press 50;B cancel -1;A cancel -1;");
    EXPECT_TRUE(f.form.captured().empty());
}

TEST(FormDispatch, ACapturedElementDisabledDuringADragDropsOut) {
    Fixture f(true, true);
    f.form.on_touch(press(10, 5));
    f.form.on_touch_move(move(20, 5));
    f.a->set_enabled(false);
    f.form.on_touch_move(move(30, 5));
    f.form.on_touch(release(30, 5));
    EXPECT_EQ(f.journal, "A press 10;A move 20;");
}

TEST(FormDispatch, AnElementDestroyedByAHandlerIsNeverCalled) {
    {
        Fixture f(true, false);
        f.b->on_touch_hook = [&] {
            delete f.a;
            f.a = nullptr;
        };
        f.form.on_touch(press(50, 5));  // B's handler destroys A, next in the walk
        f.form.on_touch(release(50, 5));
        EXPECT_EQ(f.journal, "B press 50;B release 50;");
    }
    {
        // The release: the first captured destroys the second.
        Fixture f(false, false);
        f.form.on_touch(press(50, 5));
        f.b->on_touch_hook = [&] {
            if (f.a) {
                delete f.a;
                f.a = nullptr;
            }
        };
        f.form.on_touch(release(50, 5));
        EXPECT_EQ(f.journal, "B press 50;A press 50;B release 50;");
    }
    {
        // A handler that destroys itself is not captured.
        Fixture f(true, true);
        f.b->on_touch_hook = [&] { delete f.b; };
        f.form.on_touch(press(50, 5));
        EXPECT_TRUE(f.form.captured().empty());
        EXPECT_EQ(f.journal, "B press 50;");
    }
}

TEST(FormDispatch, KeysAndCharactersGoToTheFirstThatTakesThem) {
    Fixture f(true, false);
    EXPECT_TRUE(f.form.on_key({3, true, true}));
    EXPECT_TRUE(f.form.on_char(L"x"));
    EXPECT_EQ(f.journal, "B key 3;A key 3;B char;A char;");
    f.a->handles = false;
    f.journal.clear();
    EXPECT_FALSE(f.form.on_key({3, false, true}));
    EXPECT_EQ(f.journal, "B key 3;A key 3;");
}

TEST(FormDispatch, RegistrationDuringAWalkCountsFromTheNextEvent) {
    Fixture f(true, false);
    Probe* late = nullptr;
    f.b->on_touch_hook = [&] {
        if (!late)
            late = new Probe(&f.form, "C", f.journal, true);
    };
    f.form.on_key({1, true, true});
    f.form.on_touch(press(50, 5));
    f.form.on_touch(release(50, 5));
    EXPECT_EQ(f.journal, "B key 1;A key 1;B press 50;A press 50;B release 50;A release 50;");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(f.form.input().front(), late);
}

}  // namespace
