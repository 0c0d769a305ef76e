#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <memory>
#include <string>

#include "skin/app/element_types.h"
#include "skin/elements/find_as.h"
#include "skin/elements/form.h"
#include "skin/store/properties_impl.h"
#include "skin/text/default_font.h"
#include "skin/text_element/text_element.h"
#include "tests/skin/store/skin_fixture.h"
#include "tests/support/fake_font.h"
#include "tests/support/temp_device.h"

namespace {

std::array<int, 4> rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

const wchar_t* const kSkin =
    LR"(
node Full {
    child {
        string type = "text"
        string id = "title"
        string text = "greeting"
        font font = "10 0 0 0 Sans"
        color color = 10 20 30
        string halign = "JUSTIFY"
        string valign = "BOTTOM"
        int wrap = 1
        int grow = 1
        child { string type = "node" string id = "#left" }
        child { string type = "node" string id = "#right" }
    }
}
node Bare { child { string type = "text" string id = "bare" } }
node Left { child { string type = "text" string halign = "LEFT" string valign = "TOP" } }
node Right { child { string type = "text" string halign = "RIGHT" string valign = "VCENTER" } }
node LowerCase { child { string type = "text" string halign = "left" string valign = "bottom" } }
node Swapped { child { string type = "text" string halign = "VCENTER" string valign = "CENTER" } }
node Padded { child { string type = "text" string halign = " LEFT" string valign = "TOP " } }
node WrongKinds {
    child {
        string type = "text"
        int halign = 0
        string color = "red"
        string grow = "1"
        string font = "10 0 0 0 Sans"
    }
}
node GrowMin { child { string type = "text" int grow_min = 1 } }
node AnyNonZero { child { string type = "text" int grow = -7 int wrap = 2 } }
node Lines { child { string type = "text" string text = "lines" int wrap = 1 } }
node OneLine { child { string type = "text" string text = "lines" } }
node Untranslated { child { string type = "text" string text = "no entry" } }
node Tabs { child { string type = "text" string text = "tabbed" } }
node OneIcon {
    child {
        string type = "text"
        string text = "x"
        child { string type = "node" string id = "deep" child { string type = "node" string id = "#right" } }
    }
}
)";

class TextLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        register_element_types();
        test::write_host_file(device.host("Skins/main.skin"), test::compile_text(kSkin));
        store = std::make_unique<PropertiesImpl>(L"\\Skins\\main.skin", ScreenInfo());
        ASSERT_TRUE(store->is_valid());
        store->parse_text(L"greeting=Hallo Welt\nlines=one\\ntwo\ntabbed=a\\tb\n");
        set_default_font(fallback);
    }
    void TearDown() override {
        unregister_element_types();
        reset_default_font();
    }

    // The one text element the node's form holds.
    TextElement* load(const wchar_t* node) {
        EXPECT_TRUE(form.load_from_skin(*store, node)) << std::string(node, node + wcslen(node));
        EXPECT_EQ(form.children().size(), 1u);
        return form.children().empty() ? nullptr : dynamic_cast<TextElement*>(form.children()[0]);
    }

    test::TempDevice device;
    test::FakeFontBackend fonts;
    const FontHandle fallback{FontDesc(L"Fallback", 7, 1)};
    std::unique_ptr<PropertiesImpl> store;
    Form form;
};

TEST_F(TextLoad, TheFactoryMakesATextElementThatTakesEveryKey) {
    ASSERT_TRUE(form.load_from_skin(*store, L"Full"));
    TextElement* t = find_as<TextElement>(&form, L"title");
    ASSERT_NE(t, nullptr);

    const TextStyle& s = t->style();
    EXPECT_EQ(s.font.rep()->desc().face, L"Sans");
    EXPECT_EQ(t->font(), s.font);
    EXPECT_EQ(rgba(s.color), rgba(Color{10, 20, 30, 255}));
    EXPECT_EQ(s.halign, HALIGN_JUSTIFY);
    EXPECT_EQ(s.valign, VALIGN_BOTTOM);
    EXPECT_TRUE(s.wrap);
    EXPECT_TRUE(s.grow);
    EXPECT_FALSE(s.grow_min);

    // The text is the language's, parsed in the node's own style.
    EXPECT_EQ(t->text(), L"Hallo Welt");
    ASSERT_EQ(t->words().size(), 2u);
    for (const TextWord& w : t->words()) {
        EXPECT_EQ(w.font, s.font);
        EXPECT_EQ(rgba(w.color), rgba(s.color));
    }
    EXPECT_EQ(t->words().front().text, L"Hallo");
    EXPECT_EQ(t->words().front().width, 5 * 6);

    // The icons are its own children, no longer reporting to anyone.
    ASSERT_NE(t->left_icon(), nullptr);
    ASSERT_NE(t->right_icon(), nullptr);
    EXPECT_EQ(t->left_icon()->id(), L"#left");
    EXPECT_EQ(t->right_icon()->id(), L"#right");
    EXPECT_EQ(t->left_icon()->parent(), t);
    EXPECT_EQ(t->left_icon()->listener(), nullptr);
}

TEST_F(TextLoad, ANodeWithoutKeysGivesTheDefaults) {
    TextElement* t = load(L"Bare");
    ASSERT_NE(t, nullptr);
    const TextStyle& s = t->style();
    EXPECT_EQ(s.font, fallback);
    EXPECT_EQ(rgba(s.color), rgba(Color{0, 0, 0, 255}));
    EXPECT_EQ(s.halign, HALIGN_CENTER);
    EXPECT_EQ(s.valign, VALIGN_CENTER);
    EXPECT_FALSE(s.wrap);
    EXPECT_FALSE(s.grow);
    EXPECT_FALSE(s.grow_min);
    EXPECT_EQ(t->text(), L"");
    EXPECT_TRUE(t->words().empty());
    EXPECT_EQ(t->left_icon(), nullptr);
    EXPECT_EQ(t->right_icon(), nullptr);
    EXPECT_EQ(t->id(), L"bare");  // the base's keys were read too
}

TEST_F(TextLoad, AlignmentNamesAreExactElseCentred) {
    struct Row {
        const wchar_t* node;
        int halign;
        int valign;
    };
    const Row rows[] = {
        {L"Left", HALIGN_LEFT, VALIGN_TOP},           {L"Right", HALIGN_RIGHT, VALIGN_CENTER},
        {L"LowerCase", HALIGN_CENTER, VALIGN_CENTER}, {L"Swapped", HALIGN_CENTER, VALIGN_CENTER},
        {L"Padded", HALIGN_CENTER, VALIGN_CENTER},    {L"WrongKinds", HALIGN_CENTER, VALIGN_CENTER},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.node, r.node + wcslen(r.node)));
        TextElement* t = load(r.node);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->style().halign, r.halign);
        EXPECT_EQ(t->style().valign, r.valign);
    }
}

TEST_F(TextLoad, AValueOfTheWrongKindIsNoValue) {
    TextElement* t = load(L"WrongKinds");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style().font, fallback);
    EXPECT_EQ(rgba(t->style().color), rgba(Color{0, 0, 0, 255}));
    EXPECT_FALSE(t->style().grow);
}

TEST_F(TextLoad, GrowMinGrowsAndAnyNonZeroIsOn) {
    TextElement* t = load(L"GrowMin");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->style().grow_min);
    EXPECT_TRUE(t->style().grow);
    t = load(L"AnyNonZero");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->style().grow);
    EXPECT_FALSE(t->style().grow_min);
    EXPECT_TRUE(t->style().wrap);
}

TEST_F(TextLoad, TheLanguageTextsEscapesAreExpandedBeforeTheParse) {
    // Wrapped, the escaped line feed ends the first word's line.
    TextElement* t = load(L"Lines");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), L"one\ntwo");
    ASSERT_EQ(t->words().size(), 2u);
    EXPECT_EQ(t->words().front().text, L"one");
    EXPECT_EQ(t->words().front().newlines, 1);

    // On one line the same line feed is a blank: the wrap was known first.
    t = load(L"OneLine");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->words().size(), 2u);
    EXPECT_EQ(t->words().front().newlines, 0);
    EXPECT_EQ(t->words().front().spaces, 1);

    t = load(L"Tabs");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), L"a\tb");
    ASSERT_EQ(t->words().size(), 2u);
    EXPECT_EQ(t->words().front().spaces, 4);

    // A key the language lacks shows as it stands.
    t = load(L"Untranslated");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), L"no entry");
}

TEST_F(TextLoad, TheCaretStartsAtTheFirstWord) {
    // The probe reads the caret through an edit's view of the element.
    struct Probe : TextElement {
        using TextElement::TextElement;
        int index() const { return caret_word_index_; }
        int character() const { return caret_char_; }
        bool on_first() { return caret_word_ == edit_words().begin(); }
        Color colour() const { return caret_color_; }
    };
    const SkinNode* node = store->find_node(L"Full");
    ASSERT_NE(node, nullptr);
    Probe* p = new Probe(&form);
    p->load(*store, store->child(node, 0));
    ASSERT_EQ(p->words().size(), 2u);
    EXPECT_EQ(p->index(), 0);
    EXPECT_EQ(p->character(), 0);
    EXPECT_TRUE(p->on_first());
    EXPECT_EQ(rgba(p->colour()), rgba(Color{10, 20, 30, 255}));
}

TEST_F(TextLoad, IconsAreFoundAmongAllDescendants) {
    TextElement* t = load(L"OneIcon");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->left_icon(), nullptr);
    ASSERT_NE(t->right_icon(), nullptr);
    EXPECT_EQ(t->right_icon()->parent()->id(), L"deep");
}

TEST_F(TextLoad, LoadedAgainTheWordsFollowTheOldOnesUntilTheTextIsSet) {
    const SkinNode* node = store->find_node(L"Full");
    ASSERT_NE(node, nullptr);
    TextElement* t = new TextElement(&form);
    t->load(*store, store->child(node, 0));
    t->load(*store, store->child(node, 0));
    EXPECT_EQ(t->words().size(), 4u);
    // The same text set again must not keep the doubled words.
    t->set_text(t->text());
    EXPECT_EQ(t->words().size(), 2u);
}

}  // namespace
