// The edit element: typing and deleting around the caret, the caret moved by
// keys and touch, the scroll that keeps it visible, the blink, native mode,
// and the focus given back by an edit that goes.
#include <gtest/gtest.h>

#include "tests/skin/edit/edit_fixture.h"

namespace {

using test::EditFixture;
using test::words_of;

struct Caret {
    int word;
    int character;
};

TEST(EditElement, TypingInsertsAtTheCaret) {
    const struct {
        bool wrap;
        std::wstring text;
        Caret at;
        std::wstring typed;
        std::wstring result;
        Caret caret;
    } cases[] = {
        {false, L"", {0, 0}, L"a", L"a", {0, 0}},
        {false, L"ab", {0, 1}, L"c", L"abc", {0, 2}},
        {false, L"ab", {0, 0}, L"x", L"axb", {0, 1}},
        {false, L"ab", {0, -1}, L"x", L"xab", {0, 0}},
        // A letter after a word's blank begins the next word.
        {false, L"ab cd", {0, 2}, L"x", L"ab xcd", {1, 0}},
        // A blank inside a word splits it; the caret stands after the blank.
        {false, L"abcd", {0, 1}, L" ", L"ab cd", {0, 2}},
        {false, L"ab cd", {0, 2}, L" ", L"ab  cd", {0, 3}},
        {false, L"ab cd", {1, 1}, L"e", L"ab cde", {1, 2}},
        // A line feed typed among the line feeds stays with the word before.
        {true, L"a\nb", {0, 1}, L"\n", L"a\n\nb", {0, 2}},
        {true, L"ab", {0, 1}, L"\n", L"ab\n", {0, 2}},
    };
    for (const auto& c : cases) {
        EditFixture f;
        f.style(HALIGN_LEFT, c.wrap);
        f.edit->set_text(c.text);
        f.place(40, 20);
        f.edit->take_focus();
        if (!c.text.empty())
            f.edit->put_caret(c.at.word, c.at.character);
        EXPECT_TRUE(f.edit->on_char(c.typed));
        EXPECT_EQ(f.edit->text(), c.result) << c.text << " + " << c.typed;
        EXPECT_EQ(f.edit->caret_word_index(), c.caret.word) << c.text << " + " << c.typed;
        EXPECT_EQ(f.edit->caret_char(), c.caret.character) << c.text << " + " << c.typed;
    }
}

TEST(EditElement, TypingNeedsTheFocusAndTellsTheListener) {
    EditFixture f;
    test::CountingListener l;
    f.edit->set_edit_listener(&l);
    f.edit->set_text(L"ab");
    EXPECT_EQ(l.calls, 1);
    f.edit->set_text(L"ab");
    EXPECT_EQ(l.calls, 2) << "the same text is reported too";
    EXPECT_TRUE(f.edit->on_char(L"x")) << "every character is taken";
    EXPECT_EQ(f.edit->text(), L"ab") << "not focused";
    f.edit->take_focus();
    EXPECT_TRUE(f.edit->on_char(L""));
    EXPECT_EQ(l.calls, 2);
    f.edit->on_char(L"c");
    EXPECT_EQ(f.edit->text(), L"abc");
    EXPECT_EQ(l.calls, 3);
    EXPECT_EQ(l.last, f.edit);
    // The words are laid out again at the next placement.
    EXPECT_TRUE(f.edit->runs().empty());
    f.place(40, 20);
    EXPECT_EQ(f.edit->runs().size(), 1u);
}

TEST(EditElement, BackspaceDeletesBeforeTheCaret) {
    const struct {
        std::wstring text;
        Caret at;
        std::wstring result;
        Caret caret;
    } cases[] = {
        {L"abc", {0, 2}, L"ab", {0, 1}},
        {L"abc", {0, 1}, L"ac", {0, 0}},
        // On the first character of a word: to the end of the word before.
        {L"ab cd", {1, 0}, L"ab d", {0, 2}},
        {L"ab c", {1, 0}, L"ab ", {0, 2}},
        // The blank between two words: they join.
        {L"ab cd", {0, 2}, L"abcd", {0, 1}},
        // One of two blanks: the words stay apart, the caret ends the first.
        {L"ab  cd", {0, 3}, L"ab cd", {0, 2}},
        // The first character of the text: no word before to step to.
        {L"ab", {0, 0}, L"b", {0, -1}},
        {L"ab cd", {0, 0}, L"b cd", {0, -1}},
        {L"a", {0, 0}, L"", {0, -1}},
        // Before the first character there is nothing to delete.
        {L"ab", {0, -1}, L"ab", {0, -1}},
    };
    for (const auto& c : cases) {
        EditFixture f;
        f.edit->set_text(c.text);
        f.place(40, 20);
        f.edit->take_focus();
        f.edit->put_caret(c.at.word, c.at.character);
        EXPECT_TRUE(f.key(KEY_BACKSPACE));
        EXPECT_EQ(f.edit->text(), c.result) << c.text;
        EXPECT_EQ(f.edit->caret_word_index(), c.caret.word) << c.text;
        EXPECT_EQ(f.edit->caret_char(), c.caret.character) << c.text;
    }
}

TEST(EditElement, BackspaceToTheStartThenTypingAgain) {
    EditFixture f;
    f.edit->set_text(L"ab cd");
    f.place(40, 20);
    f.edit->take_focus();
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(f.key(KEY_BACKSPACE));
    EXPECT_EQ(f.edit->text(), L"");
    EXPECT_TRUE(f.edit->words().empty());
    EXPECT_FALSE(f.key(KEY_BACKSPACE)) << "an empty edit";
    f.edit->on_char(L"x");
    EXPECT_EQ(f.edit->text(), L"x");
    EXPECT_EQ(f.edit->caret_char(), 0);

    // Backspace from the second character to before the first, and on.
    f.edit->set_text(L"abc");
    f.place(40, 20);
    f.edit->put_caret(0, 1);
    f.key(KEY_BACKSPACE);
    f.key(KEY_BACKSPACE);
    EXPECT_EQ(f.edit->text(), L"c");
    EXPECT_EQ(f.edit->caret_char(), -1);
    f.key(KEY_BACKSPACE);
    EXPECT_EQ(f.edit->text(), L"c");
    f.edit->on_char(L"b");
    EXPECT_EQ(f.edit->text(), L"bc");
}

TEST(EditElement, ArrowKeysMoveTheCaret) {
    const struct {
        bool wrap;
        std::wstring text;
        int width;
        Caret at;
        int code;
        Caret caret;
    } cases[] = {
        {false, L"ab cd", 40, {1, 1}, KEY_RIGHT, {1, 1}},  // the end stays
        {false, L"ab cd", 40, {0, 1}, KEY_RIGHT, {0, 2}},
        {false, L"ab cd", 40, {0, 2}, KEY_RIGHT, {1, 0}},
        {false, L"ab cd", 40, {0, 0}, KEY_LEFT, {0, -1}},
        {false, L"ab cd", 40, {0, -1}, KEY_LEFT, {0, -1}},
        {false, L"ab cd", 40, {1, 0}, KEY_LEFT, {0, 2}},
        {false, L"ab cd", 40, {1, 1}, KEY_LEFT, {1, 0}},
        {false, L"ab cd", 40, {0, 1}, KEY_UP, {0, 1}},  // one line: no move
        // Wrapped "ab " / "cd" in 6 pixels: up and down keep the x.
        {true, L"ab cd", 6, {1, 1}, KEY_UP, {0, 1}},
        {true, L"ab cd", 6, {0, 1}, KEY_DOWN, {1, 1}},
        {true, L"ab cd", 6, {0, 0}, KEY_DOWN, {1, 0}},
        {true, L"ab cd", 6, {0, 1}, KEY_UP, {0, 1}},
        {true, L"ab cd", 6, {1, 1}, KEY_DOWN, {1, 1}},
        // Down onto an empty line made by line feeds: after its first line
        // feed, then one line feed on; up again one line feed back.
        {true, L"a\n\nb", 40, {0, 0}, KEY_DOWN, {0, 1}},
        {true, L"a\n\nb", 40, {0, 1}, KEY_DOWN, {0, 2}},
        {true, L"a\n\nb", 40, {0, 2}, KEY_UP, {0, 1}},
        {true, L"a\n\nb", 40, {0, 0}, KEY_UP, {0, 0}},
    };
    for (const auto& c : cases) {
        EditFixture f;
        f.style(HALIGN_LEFT, c.wrap);
        f.edit->set_text(c.text);
        f.place(c.width, 20);
        f.edit->take_focus();
        f.edit->put_caret(c.at.word, c.at.character);
        EXPECT_TRUE(f.key(c.code)) << c.text << " key " << c.code;
        EXPECT_EQ(f.edit->caret_word_index(), c.caret.word) << c.text << " key " << c.code;
        EXPECT_EQ(f.edit->caret_char(), c.caret.character) << c.text << " key " << c.code;
    }
}

TEST(EditElement, KeysOnlyWhileFocusedAndPressed) {
    EditFixture f;
    f.edit->set_text(L"ab");
    f.place(40, 20);
    EXPECT_FALSE(f.key(KEY_LEFT)) << "not focused";
    f.edit->take_focus();
    EXPECT_EQ(f.host.focused, f.edit);
    EXPECT_FALSE(f.key(KEY_LEFT, false)) << "a release";
    EXPECT_FALSE(f.key(KEY_SPACE)) << "not an edit key";
    EXPECT_TRUE(f.key(KEY_LEFT));
    EXPECT_EQ(f.edit->caret_char(), 0);
    // Enter types a line feed, a blank on one line.
    EXPECT_TRUE(f.key(KEY_ENTER));
    EXPECT_EQ(f.edit->text(), L"a b");
    EXPECT_FALSE(f.edit->caret_wrapped());
}

TEST(EditElement, TakingTheFocusPutsTheCaretAtTheEndAndTheEditFirst) {
    EditFixture f;
    auto* other = new test::ProbeEdit(&f.form);
    f.edit->set_text(L"ab cd");
    EXPECT_EQ(f.form.input().front(), other);
    f.edit->take_focus();
    EXPECT_EQ(f.form.input().front(), f.edit);
    EXPECT_EQ(f.edit->caret_word_index(), 1);
    EXPECT_EQ(f.edit->caret_char(), 1);
    // A quarter of the blank's 2 pixels, rounded; the line's height.
    EXPECT_EQ(f.edit->caret_size().x, 1);
    EXPECT_EQ(f.edit->caret_size().y, 4);
    other->take_focus();
    EXPECT_EQ(f.host.focused, other);
    EXPECT_FALSE(f.key(KEY_LEFT)) << "the focus went to the other edit";
}

TEST(EditElement, TouchTakesTheFocusThenPlacesTheCaret) {
    // clang-format off
    const struct {
        int x;
        Caret caret;
    } cases[] = {
        {0, {0, -1}},
        {1, {0, -1}},
        {2, {0, 0}},
        {5, {0, 1}},
        {6, {0, 2}},
        {8, {1, 0}},
        {9, {1, 0}},
        {30, {0, 0}},  // beyond the text: the end
    };
    // clang-format on
    for (const auto& c : cases) {
        EditFixture f;
        f.edit->set_text(L"ab cd");
        f.place(40, 20);
        TouchEvent press{c.x, 1, 0, true, false};
        EXPECT_TRUE(f.edit->on_touch(press));
        EXPECT_EQ(f.host.focused, f.edit);
        EXPECT_EQ(f.edit->caret_char(), 1) << "focus puts the caret at the end";
        f.edit->put_caret(0, 0);
        f.edit->on_touch({c.x, 1, 0, false, false});
        EXPECT_TRUE(f.edit->on_touch(press));
        const Caret expected = c.x == 30 ? Caret{1, 1} : c.caret;
        EXPECT_EQ(f.edit->caret_word_index(), expected.word) << c.x;
        EXPECT_EQ(f.edit->caret_char(), expected.character) << c.x;
        EXPECT_EQ(f.edit->caret_phase(), 0.0);
    }
}

// A centred line is drawn from the middle of the element (12 pixels of text
// in 40 start at 14): a tap counts from where the text is, not from the
// element's left edge.
TEST(EditElement, TouchOnACentredLinePlacesTheCaretWhereTheTextIs) {
    // clang-format off
    const struct {
        int x;
        Caret caret;
    } cases[] = {
        {10, {0, -1}},
        {15, {0, -1}},
        {16, {0, 0}},
        {19, {0, 1}},
        {24, {0, 4}},
        {27, {0, 5}},
    };
    // clang-format on
    for (const auto& c : cases) {
        EditFixture f;
        f.style(HALIGN_CENTER, false);
        f.edit->set_text(L"abcdef");
        f.place(40, 20);
        f.edit->take_focus();
        f.edit->put_caret(0, 2);
        EXPECT_TRUE(f.edit->on_touch({c.x, 1, 0, true, false}));
        EXPECT_EQ(f.edit->caret_word_index(), c.caret.word) << c.x;
        EXPECT_EQ(f.edit->caret_char(), c.caret.character) << c.x;
    }
}

TEST(EditElement, OneLineEditScrollsToKeepTheCaretVisible) {
    EditFixture f;
    f.edit->set_text(L"abcdef");  // 12 pixels in 6
    f.edit->take_focus();
    f.place(6, 4);
    EXPECT_EQ(f.edit->scroll_x(), -6) << "the caret at the end, at the right edge";
    f.key(KEY_LEFT);  // caret x 10: still in view
    EXPECT_EQ(f.edit->scroll_x(), -6);
    for (int k = 0; k < 3; ++k) f.key(KEY_LEFT);  // caret x 4, left of the view
    EXPECT_EQ(f.edit->scroll_x(), -4);
    f.key(KEY_RIGHT);  // x 6: in view, the scroll is kept
    EXPECT_EQ(f.edit->scroll_x(), -4);
    // The layout returns to 0 when the caret fits unscrolled.
    f.edit->on_char(L"x");  // caret x 8: still in the view 4..10
    f.place(6, 4);
    EXPECT_EQ(f.edit->scroll_x(), -4);
    f.edit->caret_to_end();  // x 14
    f.key(KEY_RIGHT);
    EXPECT_EQ(f.edit->scroll_x(), -8);
    f.edit->put_caret(0, 1);
    f.edit->invalidate_layout();
    f.place(6, 4);
    EXPECT_EQ(f.edit->scroll_x(), 0);
}

TEST(EditElement, WrappedEditScrollsToTheCaretLine) {
    EditFixture f;
    f.style(HALIGN_LEFT, true);
    f.edit->set_text(L"ab cd ef");  // three lines of 4 in 6 pixels
    f.edit->take_focus();
    f.place(6, 4);
    EXPECT_EQ(f.edit->lines().size(), 3u);
    EXPECT_EQ(f.edit->scroll_y(), 8.0);
    EXPECT_GT(f.host.places, 0) << "the native box follows the placement";
    f.key(KEY_UP);
    EXPECT_EQ(f.edit->caret_word_index(), 1);
    EXPECT_EQ(f.edit->scroll_y(), 4.0);
    f.key(KEY_UP);
    EXPECT_EQ(f.edit->scroll_y(), 0.0);
    f.key(KEY_DOWN);
    f.key(KEY_DOWN);
    EXPECT_EQ(f.edit->scroll_y(), 8.0);
}

TEST(EditElement, CaretBlinksOnceASecondAndShowsAfterAKey) {
    EditFixture f;
    f.edit->set_text(L"ab");
    f.place(40, 20);
    f.edit->update(0.2);
    EXPECT_EQ(f.edit->caret_phase(), 1.0) << "not focused: hidden";
    f.edit->take_focus();
    f.key(KEY_LEFT);
    // clang-format off
    const struct {
        double dt;
        double phase;
        bool shown;
    } steps[] = {
        {0.25, 0.25, true},
        {0.2, 0.45, true},
        {0.1, 0.55, false},
        {0.4, 0.95, false},
        {0.1, 0.0, true},
        {0.3, 0.3, true},
    };
    // clang-format on
    for (const auto& s : steps) {
        f.edit->update(s.dt);
        EXPECT_NEAR(f.edit->caret_phase(), s.phase, 1e-9);
        EXPECT_EQ(f.edit->caret_phase() < 0.5, s.shown);
    }
    f.edit->update(0.3);
    EXPECT_GE(f.edit->caret_phase(), 0.5);
    EXPECT_TRUE(f.key(KEY_RIGHT));
    EXPECT_EQ(f.edit->caret_phase(), 0.0) << "a handled key shows the caret at once";
}

TEST(EditElement, NativeModeTypesThroughTheBox) {
    EditFixture f;
    test::CountingListener l;
    f.edit->set_edit_listener(&l);
    f.edit->set_selection(0, 2);
    f.edit->set_native(true);
    f.edit->set_text(L"name");
    f.edit->take_focus();
    ASSERT_EQ(f.host.calls.size(), 1u);
    EXPECT_EQ(f.host.calls[0], std::make_pair(static_cast<EditElement*>(f.edit), true));
    f.edit->set_selection(0, 4);
    EXPECT_EQ(f.host.box.selections, (std::vector<std::pair<int, int>>{{0, 4}}));
    // No blinking of its own.
    const double phase = f.edit->caret_phase();
    f.edit->update(0.7);
    EXPECT_EQ(f.edit->caret_phase(), phase);
    // The application hands the box's text back.
    f.edit->set_text(L"named");
    EXPECT_EQ(f.edit->text(), L"named");
    EXPECT_EQ(l.calls, 2);
}

TEST(EditElement, NotNativeSelectionIsIgnored) {
    EditFixture f;
    f.edit->set_text(L"ab");
    f.edit->take_focus();
    EXPECT_EQ(f.host.calls[0].second, false);
    f.edit->set_selection(0, 2);
    EXPECT_TRUE(f.host.box.selections.empty());
}

TEST(EditElement, DestroyedOrHiddenEditGivesTheFocusBack) {
    {
        EditFixture f;
        f.edit->take_focus();
        EXPECT_EQ(f.host.focused, f.edit);
        delete f.edit;
        EXPECT_EQ(f.host.focused, nullptr);
        EXPECT_TRUE(f.form.input().empty());
    }
    {
        // A reload deletes the screen's tree with the focused edit in it.
        EditFixture f;
        auto* panel = new Element(&f.form);
        auto* inner = new test::ProbeEdit(panel);
        inner->take_focus();
        delete panel;
        EXPECT_EQ(f.host.focused, nullptr);
    }
    {
        // An edit without the focus leaves the focused one alone.
        EditFixture f;
        auto* other = new test::ProbeEdit(&f.form);
        f.edit->take_focus();
        delete other;
        EXPECT_EQ(f.host.focused, f.edit);
    }
    {
        EditFixture f;
        f.edit->take_focus();
        f.edit->set_visible(false);
        EXPECT_EQ(f.host.focused, nullptr);
    }
}

}  // namespace
