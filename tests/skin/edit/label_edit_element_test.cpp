// The label edit: its hint shows exactly while the edit is empty, changes
// pass on to its listener, and both children are required.
#include <gtest/gtest.h>

#include "skin/edit/label_edit_element.h"
#include "skin/framework/skin_exceptions.h"
#include "tests/skin/edit/edit_fixture.h"

namespace {

struct LabelFixture : test::EditFixture {
    LabelFixture() {
        label = new LabelEditElement(&form);
        label->set_id(L"name");
        inner = new test::ProbeEdit(label);
        inner->set_id(L"#edit");
        hint = new Element(label);
        hint->set_id(L"#text");
    }
    LabelEditElement* label;
    test::ProbeEdit* inner;
    Element* hint;
};

TEST(LabelEditElement, HintShowsWhileTheEditIsEmpty) {
    LabelFixture f;
    f.label->bind_children();
    test::CountingListener l;
    f.label->set_edit_listener(&l);
    EXPECT_TRUE(f.hint->is_visible()) << "as the skin made it";
    f.inner->take_focus();
    f.inner->on_char(L"a");
    EXPECT_FALSE(f.hint->is_visible());
    f.inner->on_char(L"b");
    EXPECT_FALSE(f.hint->is_visible());
    f.inner->edit_listener();
    f.inner->on_key({KEY_BACKSPACE, true, true});
    f.inner->on_key({KEY_BACKSPACE, true, true});
    EXPECT_EQ(f.inner->text(), L"");
    EXPECT_TRUE(f.hint->is_visible());
    f.inner->set_text(L"x");
    EXPECT_FALSE(f.hint->is_visible());
    EXPECT_EQ(l.last, f.inner);
    EXPECT_GE(l.calls, 5);
}

TEST(LabelEditElement, EitherChildMissingFailsToBind) {
    for (const std::wstring missing : {L"#edit", L"#text"}) {
        LabelFixture f;
        (missing == L"#edit" ? static_cast<Element*>(f.inner) : f.hint)->set_id(L"other");
        try {
            f.label->bind_children();
            ADD_FAILURE() << "bound without " << missing;
        } catch (const kadrum::NodeNotFound& e) {
            EXPECT_EQ(e.container_id, L"name");
            EXPECT_EQ(e.child_id, missing);
        }
    }
}

}  // namespace
