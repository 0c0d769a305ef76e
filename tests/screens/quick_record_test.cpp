#include "screens/quick_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keys/hardware_key.h"
#include "core/paths/path_macros.h"
#include "core/registry/registry.h"
#include "screens/hardware_key_item.h"
#include "skin/elements/button_element.h"
#include "skin/list/vlist.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"

namespace {

const std::wstring kCommands[] = {L"\"\\Windows\\calendar.exe\"", L"\"\\Windows\\contacts.exe\"",
                                  L"\"\\Windows\\camera.exe\""};

std::wstring key_of(int i) {
    return std::wstring(hardware_keys_path) + L"\\40C" + std::to_wstring(i + 1);
}

std::wstring bound_command(const std::wstring& key) {
    std::wstring out = L"(missing)";
    (void)os::reg_get_string(key, L"", &out);
    return out;
}

class QuickRecordTest : public test::ScreenFixture {
  protected:
    // Three Pocket PC buttons, "Button 1" to "Button 3"; the one at bound (if
    // any) runs the program and keeps its own command in "ResetCmd".
    void seed_keys(int bound) {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(
                os::reg_set_string(key_of(i), L"Name", L"Button " + std::to_wstring(i + 1)));
            ASSERT_TRUE(os::reg_set_string(key_of(i), L"", i == bound ? ours() : kCommands[i]));
            if (i == bound) {
                ASSERT_TRUE(os::reg_set_string(key_of(i), L"ResetCmd", kCommands[i]));
            }
        }
    }
    static std::wstring ours() { return quick_record_command(os::native_path(L"%app_full_name%")); }
    // The rows the list shows now, by the index of their key.
    std::vector<HardwareKeyItem*> rows() {
        std::vector<HardwareKeyItem*> out(form.keys().size(), nullptr);
        for (VListItem* row : form.list()->rows()) {
            auto* item = dynamic_cast<HardwareKeyItem*>(row);
            if (item && item->index() >= 0 && size_t(item->index()) < out.size())
                out[size_t(item->index())] = item;
        }
        return out;
    }
    // Which rows show the checked mark (and not the unchecked one).
    std::vector<bool> marks() {
        std::vector<bool> out;
        for (HardwareKeyItem* row : rows()) {
            EXPECT_NE(row, nullptr);
            if (!row)
                return out;
            EXPECT_NE(row->checked()->is_visible(), row->unchecked()->is_visible());
            out.push_back(row->checked()->is_visible());
        }
        return out;
    }
    void open() {
        form.load_keys();
        app_.show_form(&form, true);
        run_frames(3);
    }

    QuickRecord form{&store_};
};

TEST_F(QuickRecordTest, ListsTheDevicesButtonsWithTheirNamesAndMarks) {
    seed_keys(1);
    open();
    ASSERT_EQ(form.keys().size(), 3u);
    std::vector<HardwareKeyItem*> shown = rows();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(shown[size_t(i)], nullptr);
        EXPECT_EQ(shown[size_t(i)]->name()->text(), L"Button " + std::to_wstring(i + 1));
    }
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(top_is_popup());

    // The keys are read again each time: a binding made elsewhere shows.
    app_.close_form(&form);
    seed_keys(2);
    open();
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
}

TEST_F(QuickRecordTest, ChoosingAButtonBindsItAloneAndChoosingItAgainFreesIt) {
    struct Case {
        const char* what;
        int bound;  // -1: none
        int chosen;
        std::vector<bool> marks;
    };
    const Case cases[] = {
        {"a free button while none is bound", -1, 1, {false, true, false}},
        {"the bound button again", 0, 0, {false, false, false}},
        {"another button while one is bound", 0, 2, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed_keys(c.bound);
        open();
        form.on_select(form.list(), c.chosen);
        run_frames(1);
        EXPECT_EQ(marks(), c.marks);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // The registry holds what the rows show: ours where marked, each
            // other button's own command given back.
            EXPECT_EQ(bound_command(key_of(i)), c.marks[size_t(i)] ? ours() : kCommands[i]);
            EXPECT_EQ(HardwareKey::enumerate_keys().at(size_t(i)).assigned(), c.marks[size_t(i)]);
        }
        app_.close_form(&form);
    }
}

TEST_F(QuickRecordTest, TheProgramsPathStaysWholeInQuotesAndATapOnARowChoosesIt) {
    seed_keys(-1);
    open();
    std::vector<HardwareKeyItem*> shown = rows();
    ASSERT_NE(shown[0], nullptr);
    // Rows sit in the list's own coordinates, the first at its scroll offset.
    VList* list = form.list();
    tap_at(list->x() + list->width() / 2, list->y() + int(list->scroll()) + shown[0]->height() / 2);
    run_frames(1);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    // The program folder holds a blank: the path is quoted whole.
    EXPECT_EQ(bound_command(key_of(0)), L"\"" + os::native_path(L"%app_full_name%") + L"\" record");
    EXPECT_NE(os::native_path(L"%app_full_name%").find(L' '), std::wstring::npos);
}

TEST_F(QuickRecordTest, ABindingThatCannotBeWrittenLeavesTheRowAsItWas) {
    seed_keys(0);
    std::vector<HardwareKey> keys = HardwareKey::enumerate_keys();
    // A button whose key cannot be written, and one bound before it.
    keys.push_back(HardwareKey(L"NO_ROOT\\Keys\\40C9"));
    form.set_keys(keys);
    app_.show_form(&form, true);
    run_frames(3);
    ASSERT_EQ(marks(), (std::vector<bool>{true, false, false, false}));

    form.on_select(form.list(), 3);
    run_frames(1);
    EXPECT_FALSE(form.keys()[3].assigned());
    EXPECT_EQ(form.keys()[3].command(), L"");
    // The other binding was given back as the choice asked; the rows show
    // exactly what the records hold.
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(bound_command(key_of(0)), kCommands[0]);
}

TEST_F(QuickRecordTest, OkClosesTheForm) {
    seed_keys(-1);
    open();
    ASSERT_TRUE(on_stack(&form));
    // Another sender is ignored.
    form.on_click(nullptr, ButtonEvent());
    EXPECT_TRUE(on_stack(&form));
    ASSERT_TRUE(tap(form.ok_button()));
    run_frames(1);
    EXPECT_FALSE(on_stack(&form));
}

}  // namespace
