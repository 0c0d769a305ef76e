#include "platform/edit/native_edit_box.h"

#include <gtest/gtest.h>

#include "platform/display/virtual_keys.h"

namespace {

class Changes : public platform::EditBoxListener {
  public:
    void on_edit_box_changed() override { ++count; }
    int count = 0;
};

// Types a text of characters and editing keys: '<' stands for Left, '>' for
// Right, '^' for Home, '$' for End, '~' for Delete and '\b' for backspace.
void type(platform::NativeEditBox& box, const std::wstring& keys) {
    for (wchar_t c : keys) {
        switch (c) {
            case L'<':
                box.on_key(platform::VK_LEFT);
                break;
            case L'>':
                box.on_key(platform::VK_RIGHT);
                break;
            case L'^':
                box.on_key(platform::VK_HOME);
                break;
            case L'$':
                box.on_key(platform::VK_END);
                break;
            case L'~':
                box.on_key(platform::VK_DELETE);
                break;
            default:
                box.on_char(c);
        }
    }
}

TEST(NativeEditBox, EditsAtTheCaretAndNotifiesEveryChange) {
    struct Case {
        const wchar_t* start;
        const wchar_t* keys;
        const wchar_t* text;
        int caret;
        int changes;
    };
    const Case cases[] = {
        {L"", L"abc", L"abc", 3, 3},
        {L"abc", L"<<x", L"axbc", 2, 1},
        {L"abc", L"\b\b", L"a", 1, 2},
        {L"abc", L"^\b", L"abc", 0, 0},  // backspace at the start changes nothing
        {L"abc", L"^~>", L"bc", 1, 1},
        {L"abc", L"$~", L"abc", 3, 0},
        {L"abc", L"\r\t\x1b", L"abc", 3, 0},  // one line: control characters are not text
        {L"a\xe9", L"\x20ac", L"a\xe9\x20ac", 3, 1},
    };
    for (const Case& c : cases) {
        Changes changes;
        auto box = platform::make_native_edit_box(&changes);
        box->set_text(c.start);
        changes.count = 0;
        type(*box, c.keys);
        EXPECT_EQ(box->text(), c.text) << c.keys;
        EXPECT_EQ(box->selection_end(), c.caret) << c.keys;
        EXPECT_EQ(changes.count, c.changes) << c.keys;
    }
}

TEST(NativeEditBox, SelectionIsReplacedByTyping) {
    Changes changes;
    auto box = platform::make_native_edit_box(&changes);
    box->set_text(L"Record 12");
    EXPECT_EQ(changes.count, 1);  // set_text notifies as the handheld's box does
    box->set_selection(0, -1);
    EXPECT_EQ(box->selection_start(), 0);
    EXPECT_EQ(box->selection_end(), 9);
    type(*box, L"M");
    EXPECT_EQ(box->text(), L"M");

    box->set_text(L"abcdef");
    box->set_selection(1, 3);
    type(*box, L"\b");
    EXPECT_EQ(box->text(), L"adef");
    box->set_selection(-1, 2);  // selects nothing, leaves the caret
    EXPECT_EQ(box->selection_start(), 1);
    box->set_selection(2, 99);
    EXPECT_EQ(box->selection_end(), 4);
}

TEST(NativeEditBox, PaintsItsRectangleAndCaretInTheGivenColours) {
    auto box = platform::make_native_edit_box(nullptr);
    platform::PixelBuffer target(20, 10);
    box->set_colors(0xFFFF, 0x001F);
    box->set_text(L"ab");
    box->paint(target, nullptr);
    EXPECT_EQ(target.at(5, 5), 0);  // hidden: nothing painted

    box->show({2, 3, 30, 4});  // wider than the target: cut at its edge
    box->paint(target, [](const std::wstring& s) { return int(s.size()) * 4; });
    EXPECT_EQ(target.at(1, 4), 0);
    EXPECT_EQ(target.at(2, 3), 0x001F);
    EXPECT_EQ(target.at(19, 6), 0x001F);
    EXPECT_EQ(target.at(10, 4), 0xFFFF);  // the caret after two characters
    EXPECT_EQ(target.at(10, 7), 0);
    box->hide();
    EXPECT_FALSE(box->is_shown());
}

}  // namespace
