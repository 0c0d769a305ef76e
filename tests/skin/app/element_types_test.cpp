#include "skin/app/element_types.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <typeinfo>

#include "skin/edit/edit_element.h"
#include "skin/edit/label_edit_element.h"
#include "skin/elements/box_layout.h"
#include "skin/elements/button_element.h"
#include "skin/elements/checkbox_element.h"
#include "skin/elements/clip_element.h"
#include "skin/elements/color_element.h"
#include "skin/elements/find_as.h"
#include "skin/elements/form.h"
#include "skin/elements/image.h"
#include "skin/elements/old_text_element.h"
#include "skin/elements/progress_bar.h"
#include "skin/framework/element_factory.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/list/vlist.h"
#include "skin/store/properties_impl.h"
#include "skin/text/default_font.h"
#include "skin/text_element/text_element.h"
#include "tests/skin/store/skin_fixture.h"
#include "tests/support/fake_font.h"
#include "tests/support/temp_device.h"

namespace {

const wchar_t* const kSkin =
    LR"(
node Screen {
    child {
        string type = "htable"
        string id = "row"
        string anchor_x = "MIN_SIDE"
        string anchor_y = "CENTER"
        point border_min = 3 4
        point design_size = 50 20
        int cache = 1
        child { string type = "color" string id = "black" int table_ratio = 2 }
        child { string type = "color" string id = "red" color color = 255 0 0 }
    }
    child {
        string type = "vtable"
        string id = "column"
        child { string type = "image" string id = "plain" picture src = "pics/dot" }
        child { string type = "image" string id = "keyed" int alpha = 0 int grow = 1
                picture src = "pics/dot" 0 0 1 1 5 3 6 4 }
    }
    child {
        string type = "button"
        string id = "btnRecord"
        string bind_key = "SOFT_LEFT"
        string text = "record"
        child { string type = "node" string id = "#normal" }
        child { string type = "node" string id = "#pressed" }
        child { string type = "oldtext" string id = "#text" }
    }
    child { string type = "button" string id = "btnLower" string bind_key = "backspace" }
    child {
        string type = "checkbox"
        string id = "chkAuto"
        int states = 3
        string text = "auto"
        child { string type = "button" string id = "#state_0" }
        child { string type = "button" string id = "#state_1" }
        child { string type = "button" string id = "#state_2" }
    }
    child {
        string type = "progress"
        string id = "bar"
        child { string type = "color" string id = "#line" string anchor_x = "MIN_SIDE" }
    }
    child {
        string type = "oldtext"
        string id = "title"
        string text = "title"
        string halign = "left"
        string valign = "BOTTOM"
        int grow = 1
        int wrap = 1
        font font = "10 0 0 0 Sans"
        color color = 1 2 3
    }
    child { string type = "oldtext" string id = "plainText" string halign = "RIGHT" }
    child { string type = "clip" string id = "clip" }
}
node MissingState {
    child {
        string type = "checkbox"
        string id = "chk"
        child { string type = "button" string id = "#state_0" }
    }
}
node NoStates {
    child {
        string type = "checkbox"
        string id = "chk"
        int states = 0
        child { string type = "button" string id = "#state_0" }
    }
}
node Unknown { child { string type = "Button" } }
)";

class ElementTypes : public ::testing::Test {
  protected:
    void SetUp() override {
        register_element_types();
        test::write_host_file(device.host("Skins/pics/dot.bmp"), test::small_bmp(6, 4));
        test::write_host_file(device.host("Skins/main.skin"), test::compile_text(kSkin));
        store = std::make_unique<PropertiesImpl>(L"\\Skins\\main.skin", ScreenInfo());
        ASSERT_TRUE(store->is_valid());
        store->parse_text(L"record=Aufnahme\nauto=Automatisch\ntitle=Titel\n");
    }
    void TearDown() override {
        unregister_element_types();
        reset_default_font();
    }

    test::TempDevice device;
    test::FakeFontBackend fonts;
    std::unique_ptr<PropertiesImpl> store;
    Form form;
};

TEST_F(ElementTypes, EveryTypeLoadsItsKeys) {
    const FontHandle fallback(FontDesc(L"Fallback", 7, 1));
    set_default_font(fallback);
    ASSERT_TRUE(form.load_from_skin(*store, L"Screen"));

    HTableElement* row = find_as<HTableElement>(&form, L"row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->anchor_x(), MIN_SIDE);
    EXPECT_EQ(row->anchor_y(), CENTER);
    EXPECT_EQ(row->border_min(), (Point{3, 4}));
    EXPECT_EQ(row->design_size(), (Point{50, 20}));
    EXPECT_TRUE(row->cache_enabled());
    ColorElement* black = find_as<ColorElement>(&form, L"black");
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(rgb565(black->color()), 0x0000);  // no "color": black, not the key
    EXPECT_EQ(black->table_ratio(), 2);
    EXPECT_EQ(rgb565(find_as<ColorElement>(&form, L"red")->color()), 0xF800);

    ASSERT_NE(find_as<VTableElement>(&form, L"column"), nullptr);
    Image* plain = find_as<Image>(&form, L"plain");
    Image* keyed = find_as<Image>(&form, L"keyed");
    ASSERT_TRUE(plain && keyed);
    EXPECT_NE(dynamic_cast<PixelOpCopy*>(plain->op()), nullptr);
    auto* alpha = dynamic_cast<PixelOpAlpha*>(keyed->op());
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->target(), &shared_alpha_op(0));
    EXPECT_FALSE(plain->grow());
    EXPECT_TRUE(keyed->grow());
    EXPECT_EQ(keyed->measured_x().min, 6);
    EXPECT_EQ(keyed->measured_y().min, 4);

    ButtonElement* record = find_as<ButtonElement>(&form, L"btnRecord");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->bind_key(), KEY_SOFT_LEFT);
    EXPECT_EQ(record->text(), L"Aufnahme");
    EXPECT_EQ(find_as<OldTextElement>(record, L"#text")->text(), L"Aufnahme");
    EXPECT_TRUE(record->find(L"#normal")->is_visible());
    EXPECT_FALSE(record->find(L"#pressed")->is_visible());
    EXPECT_EQ(find_as<ButtonElement>(&form, L"btnLower")->bind_key(), KEY_NONE);

    CheckboxElement* check = find_as<CheckboxElement>(&form, L"chkAuto");
    ASSERT_NE(check, nullptr);
    ASSERT_EQ(check->state_buttons().size(), 3u);
    EXPECT_EQ(check->state(), 0);
    EXPECT_EQ(check->state_buttons()[0]->text(), L"Automatisch");
    EXPECT_TRUE(check->state_buttons()[0]->is_visible());
    EXPECT_FALSE(check->state_buttons()[2]->is_visible());

    ProgressBar* bar = find_as<ProgressBar>(&form, L"bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->line(), bar->find(L"#line"));

    OldTextElement* title = find_as<OldTextElement>(&form, L"title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), L"Titel");
    EXPECT_EQ(title->halign(), HALIGN_CENTER);  // "left" is no name
    EXPECT_EQ(title->valign(), VALIGN_BOTTOM);
    EXPECT_TRUE(title->grow());
    EXPECT_TRUE(title->wrap());
    EXPECT_EQ(title->color().b, 3);
    EXPECT_EQ(title->font().rep()->desc().face, L"Sans");
    OldTextElement* plain_text = find_as<OldTextElement>(&form, L"plainText");
    EXPECT_EQ(plain_text->halign(), HALIGN_RIGHT);
    EXPECT_EQ(plain_text->font(), fallback);
    EXPECT_EQ(plain_text->color().r, 0);

    EXPECT_NE(form.find(L"clip"), nullptr);
    // Every button, the checkbox's three included, registered with the form.
    EXPECT_EQ(form.input().size(), 5u);
}

TEST_F(ElementTypes, AMissingStateButtonThrowsAndNoStatesCountAsOne) {
    try {
        form.load_from_skin(*store, L"MissingState");
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotFound& e) {
        EXPECT_EQ(e.container_id, L"chk");
        EXPECT_EQ(e.child_id, L"#state_1");
    }
    ASSERT_TRUE(form.load_from_skin(*store, L"NoStates"));
    CheckboxElement* check = find_as<CheckboxElement>(&form, L"chk");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->state_buttons().size(), 1u);
}

TEST_F(ElementTypes, TypeNamesAreExactAndAMissingNodeChangesNothing) {
    try {
        form.load_from_skin(*store, L"Unknown");
        FAIL() << "no throw";
    } catch (const kadrum::NodeNotRegistered& e) {
        EXPECT_EQ(e.type, L"Button");
    }
    ASSERT_TRUE(form.load_from_skin(*store, L"NoStates"));
    EXPECT_FALSE(form.load_from_skin(*store, L"Nowhere"));
    EXPECT_NE(form.find(L"chk"), nullptr);
}

template <typename T>
bool is(Element* e) {
    return dynamic_cast<T*>(e) != nullptr;
}

TEST_F(ElementTypes, EveryTypeNameMakesItsElement) {
    struct Row {
        const wchar_t* name;
        bool (*made)(Element*);
    };
    const Row rows[] = {
        {L"node", [](Element* e) { return typeid(*e) == typeid(Element); }},
        {L"text", is<TextElement>},
        {L"color", is<ColorElement>},
        {L"image", is<Image>},
        {L"edit", is<EditElement>},
        {L"htable", is<HTableElement>},
        {L"vtable", is<VTableElement>},
        {L"button", is<ButtonElement>},
        {L"vlist", is<VList>},
        {L"checkbox", is<CheckboxElement>},
        {L"progress", is<ProgressBar>},
        {L"oldtext", is<OldTextElement>},
        {L"label_edit", is<LabelEditElement>},
        {L"clip", is<ClipElement>},
    };
    for (const Row& row : rows) {
        Element* made = create_element(row.name, &form);
        ASSERT_NE(made, nullptr) << std::string(row.name, row.name + wcslen(row.name));
        EXPECT_TRUE(row.made(made)) << std::string(row.name, row.name + wcslen(row.name));
    }
}

TEST_F(ElementTypes, RegisteringTwiceIsRefused) {
    EXPECT_THROW(register_element_types(), kadrum::NodeAlreadyRegistered);
}

}  // namespace
