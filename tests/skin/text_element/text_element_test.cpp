#include "skin/text_element/text_element.h"

#include <gtest/gtest.h>

#include "tests/skin/text_element/text_fixture.h"

namespace {

using test::TextFixture;
using Words = std::vector<std::wstring>;

TEST(TextElement, EscapesNeverReachPastTheText) {
    // clang-format off
    const struct {
        std::wstring in, out;
    } cases[] = {
        {L"a\\nb", L"a\nb"},
        {L"a\\tb", L"a\tb"},
        {L"a\\\\nb", L"a\\nb"},
        {L"\\", L"\\"},
        {L"ab\\", L"ab\\"},
        {L"\\q", L"\\q"},
        {L"\\\\\\", L"\\\\"},
        {L"", L""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(expand_escapes(c.in), c.out) << c.in;
}

TEST(TextElement, TextIsParsedIntoWords) {
    const struct {
        bool wrap;
        std::wstring text;
        Words words;
    } cases[] = {
        {true, L"a\n\n\nb", {L"a/0/3", L"b/0/0"}},
        {true, L"\nab", {L"/0/1", L"ab/0/0"}},
        {true, L"\n\nab cd", {L"/0/2", L"ab/1/0", L"cd/0/0"}},
        {true, L"\n", {L"/0/1"}},
        {false, L"  ab cd", {L"  ab/1/0", L"cd/0/0"}},
        {true, L"a \n  b", {L"a/1/1", L"  b/0/0"}},
        {true, L"a\n  \nb", {L"a/0/1", L"/2/1", L"b/0/0"}},
        {true, L"ab  ", {L"ab/2/0"}},
        {true, L"  ", {L"/2/0"}},
        {true, L"a\n", {L"a/0/1"}},
        {true, L"x\r\ny", {L"x/1/1", L"y/0/0"}},
        {false, L"a\tb", {L"a/4/0", L"b/0/0"}},
        {true, L"\ta", {L"    a/0/0"}},
        {false, L"a\nb", {L"a/1/0", L"b/0/0"}},
        {false, L"a\r\n\nb", {L"a/3/0", L"b/0/0"}},
        {false, L"a  b", {L"a/2/0", L"b/0/0"}},
        {true, L"", {}},
    };
    for (const auto& c : cases) {
        TextFixture f;
        f.style(HALIGN_LEFT, c.wrap);
        f.text->set_text(c.text);
        EXPECT_EQ(test::words_of(*f.text), c.words) << c.text;
        int chars = 0;
        for (const TextWord& w : f.text->words()) chars += w.char_count;
        EXPECT_EQ(size_t(chars),
                  c.text.size() + 3 * size_t(std::count(c.text.begin(), c.text.end(), L'\t')))
            << "every source character belongs to one word: " << c.text;
    }
}

TEST(TextElement, WordsAreMeasuredOnce) {
    TextFixture f;
    f.style(HALIGN_LEFT, true);
    f.text->set_text(L"\nab  cde");
    const auto& words = f.text->words();
    ASSERT_EQ(words.size(), 3u);
    auto w = words.begin();
    EXPECT_EQ(w->height, 4) << "an empty word with a line feed is as high as a blank";
    EXPECT_EQ(w->width, 0);
    ++w;
    EXPECT_EQ(w->width, 4);
    EXPECT_EQ(w->space_width, 2);
    EXPECT_EQ(w->spaces_width, 4);
    EXPECT_EQ(w->height, 4);
    EXPECT_EQ(w->descent, 1);
    EXPECT_EQ(w->caret_x, (std::vector<int>{2, 4}));
    EXPECT_EQ(w->char_count, 4);
    ++w;
    EXPECT_EQ(w->caret_x, (std::vector<int>{2, 4, 6}));

    TextFixture g;
    g.style(HALIGN_LEFT, true);
    g.text->set_text(L"  ");
    EXPECT_EQ(g.text->words().front().height, 4) << "blanks alone take the height of a blank";
}

TEST(TextElement, ContentWidthIsTheWidestHardLineOrTheWholeLine) {
    const struct {
        bool wrap;
        std::wstring text;
        int width;
    } cases[] = {
        {true, L"ab cd\nabc", 10},
        {true, L"a\nabcdef", 12},
        {false, L"ab cd\nabc", 18},
        {false, L"ab", 4},
    };
    for (const auto& c : cases) {
        TextFixture f;
        f.style(HALIGN_LEFT, c.wrap);
        f.text->set_text(c.text);
        EXPECT_EQ(f.text->content_width(), c.width) << c.text;
    }
    TextFixture f;
    f.text->set_text(L"ab");
    f.text->append_text(L"cd", f.font, test::kRed);
    EXPECT_EQ(f.text->content_width(), 8) << "a one-line text adds up across appends";
    f.text->set_text(L"x");
    EXPECT_EQ(f.text->content_width(), 2);
}

TEST(TextElement, TheCaretGoesToTheEndOfTheLastParse) {
    TextFixture f;
    f.text->set_text(L"ab cd ");
    EXPECT_EQ(f.text->caret_word_index(), 1);
    EXPECT_EQ(f.text->caret_char(), 2);
    EXPECT_TRUE(f.text->caret_on(&f.text->words().back()));
}

TEST(TextElement, SetTextOfTheSameTextDoesNoWork) {
    TextFixture f;
    f.text->set_text(L"ab cd");
    f.place(40, 10);
    const TextRun* run = f.text->runs().front().get();
    f.text->set_text(L"ab cd");
    EXPECT_EQ(f.text->runs().front().get(), run) << "no new layout";
    f.text->set_text(L"ab ce");
    EXPECT_EQ(test::words_of(*f.text), (Words{L"ab/1/0", L"ce/0/0"}));
}

TEST(TextElement, AppendedWordsKeepTheirStyleUntilTheTextIsSetAgain) {
    TextFixture f;
    f.place(40, 10);
    f.text->set_text(L"ab ");
    const FontHandle other(FontDesc(L"Other", 20, 1));
    f.text->append_text(L"cd ef", other, test::kRed);
    EXPECT_EQ(f.text->text(), L"ab cd ef");
    ASSERT_EQ(test::words_of(*f.text), (Words{L"ab/1/0", L"cd/1/0", L"ef/0/0"}));
    auto w = f.text->words().begin();
    EXPECT_EQ(w->color.r, 0);
    EXPECT_EQ(w->font, f.font);
    ++w;
    EXPECT_EQ(w->color.r, 255);
    EXPECT_EQ(w->font, other);
    // Laid out at once, not only marked for drawing.
    EXPECT_EQ(test::lines_of(*f.text), (std::vector<std::wstring>{L"[ab,cd,ef] 16x4"}));

    // The text now equals what was appended, but its styles do not.
    f.text->set_text(L"ab cd ef");
    for (const TextWord& word : f.text->words()) {
        EXPECT_EQ(word.color.r, 0) << "set_text parses in the element's style";
        EXPECT_EQ(word.font, f.font);
    }
    const TextRun* run = f.text->runs().front().get();
    f.text->set_text(L"ab cd ef");
    EXPECT_EQ(f.text->runs().front().get(), run) << "now it is the same text again";
}

TEST(TextElement, RefreshParsesAgainInTheOwnStyle) {
    TextFixture f;
    f.place(40, 10);
    f.text->set_text(L"ab");
    f.text->append_text(L" cd", f.font, test::kRed);
    f.text->refresh();
    EXPECT_EQ(test::words_of(*f.text), (Words{L"ab/1/0", L"cd/0/0"}));
    EXPECT_EQ(f.text->words().back().color.r, 0);
    EXPECT_EQ(f.text->lines().size(), 1u);
}

TEST(TextElement, EmptyTextLeavesNoWordsAndNoHeight) {
    TextFixture f;
    f.place(40, 10);
    f.text->set_text(L"ab");
    EXPECT_EQ(f.text->content_height(), 4);
    f.text->set_text(L"");
    EXPECT_TRUE(f.text->words().empty());
    EXPECT_TRUE(f.text->lines().empty());
    EXPECT_EQ(f.text->content_height(), 0);
    f.text->append_text(L"", f.font, test::kRed);
    EXPECT_TRUE(f.text->words().empty());
}

TEST(TextElement, SetTextOfReachesTheElementByItsIdAndItsChildren) {
    TextFixture f;
    f.text->set_id(L"title");
    auto* inner = new TextElement(f.text);
    inner->set_id(L"inner");
    f.form.set_text_of(L"title", L"ab");
    f.form.set_text_of(L"inner", L"cd");
    EXPECT_EQ(f.text->text(), L"ab");
    EXPECT_EQ(inner->text(), L"cd");
}

TEST(TextElement, WordSourceTextGivesBackTheCoveredCharacters) {
    TextFixture f;
    f.style(HALIGN_LEFT, true);
    f.text->set_text(L"  ab  \n\ncd");
    std::wstring out;
    for (const TextWord& w : f.text->words()) TextElement::word_source_text(w, out);
    EXPECT_EQ(out, L"  ab  \n\ncd");
    std::wstring one;
    EXPECT_EQ(TextElement::word_source_text(f.text->words().front(), one), 4);
}

TEST(TextElement, IconsAreTheChildrenNamedLeftAndRight) {
    TextFixture f;
    auto* left = new Element(f.text);
    left->set_id(L"#left");
    ElementListener listener;
    left->set_listener(&listener);
    f.text->bind_icons();
    EXPECT_EQ(f.text->left_icon(), left);
    EXPECT_EQ(f.text->right_icon(), nullptr);
    EXPECT_EQ(left->listener(), nullptr);
}

}  // namespace
