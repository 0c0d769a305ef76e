#include <gtest/gtest.h>

#include <memory>

#include "skin/app/element_types.h"
#include "skin/elements/form.h"
#include "skin/list/vlist.h"
#include "skin/store/properties_impl.h"
#include "tests/skin/store/skin_fixture.h"
#include "tests/support/temp_device.h"

namespace {

const wchar_t* const kSkin =
    LR"(
node Lists {
    child { string type = "vlist" string id = "growing" int grow = 1
            point scroll_border_min = 0 5 point scroll_border_max = 0 7
            string anchor_y = "MIN_SIDE" }
    child { string type = "vlist" string id = "plain" string anchor_y = "MIN_SIDE" }
}
)";

class Rows : public ListSource {
  public:
    void on_select(VList*, const int&) override {}
    std::unique_ptr<VListItem> create_item(VList*, int) override {
        auto row = std::make_unique<VListItem>();
        row->set_design_size({0, 30});
        return row;
    }
};

// The list's own keys come from its skin node: a popup menu's growing list
// takes the height of its rows only when "grow" was read.
TEST(VListLoad, TheSkinGivesTheScrollBordersAndGrowing) {
    register_element_types();
    test::TempDevice device;
    test::write_host_file(device.host("Skins/main.skin"), test::compile_text(kSkin));
    PropertiesImpl store(L"\\Skins\\main.skin", ScreenInfo());
    ASSERT_TRUE(store.is_valid());
    {
        Form form;
        ASSERT_TRUE(form.load_from_skin(store, L"Lists"));
        auto* growing = dynamic_cast<VList*>(form.find(L"growing"));
        auto* plain = dynamic_cast<VList*>(form.find(L"plain"));
        ASSERT_NE(growing, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(growing->scroll_border_min(), 5);
        EXPECT_EQ(growing->scroll_border_max(), 7);
        EXPECT_EQ(plain->scroll_border_min(), 0);
        EXPECT_EQ(plain->scroll_border_max(), 0);

        Rows rows;
        for (VList* list : {growing, plain}) {
            list->set_client_height(200);
            list->set_source(&rows);
            list->reset(3);
        }
        form.set_x(0, 100);
        form.set_y(0, 300);
        EXPECT_EQ(growing->height(), 3 * 30 + 5 + 7);
        EXPECT_EQ(plain->height(), 0) << "a plain list keeps the size the skin gives it";
    }
    unregister_element_types();
}

}  // namespace
