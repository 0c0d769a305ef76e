#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skin/edit/edit_element.h"
#include "skin/edit/edit_host.h"
#include "skin/elements/form.h"
#include "skin/input/key_code.h"
#include "tests/skin/text_element/text_fixture.h"
#include "tests/support/fake_edit_box.h"

namespace test {

// The application's part in editing: it remembers the focused edit and shows
// a fake native edit box over an edit that asked for one.
struct FakeEditHost : EditHost {
    FakeEditHost() { EditHost::set_current(this); }
    ~FakeEditHost() override { EditHost::set_current(nullptr); }

    EditElement* focused_edit() const override { return focused; }
    void set_native_edit(EditElement* e, bool create_box) override {
        focused = e;
        box_shown = e && create_box;
        calls.push_back({e, create_box});
    }
    void place_native_edit(EditElement* e) override {
        if (e == focused)
            ++places;
    }
    platform::NativeEditBox* native_box() override { return box_shown ? &box : nullptr; }

    EditElement* focused = nullptr;
    bool box_shown = false;
    int places = 0;
    std::vector<std::pair<EditElement*, bool>> calls;
    FakeEditBox box;
};

// An edit whose caret tests can put anywhere.
class ProbeEdit : public EditElement {
  public:
    using EditElement::EditElement;
    void put_caret(int word_index, int character) {
        set_caret(std::next(edit_words().begin(), word_index), word_index, character);
    }
};

struct CountingListener : EditListener {
    void on_text_changed(EditElement* sender) override {
        ++calls;
        last = sender;
    }
    int calls = 0;
    EditElement* last = nullptr;
};

// An edit in a form with the narrow fake font (2 pixels a character, lines
// 4 high), one line aligned left unless style says otherwise; the host is
// made first and goes last, as the application outlives the screens.
struct EditFixture {
    EditFixture() : font(FontDesc(L"Sans", 12, 1)) {
        form.set_visible(true);
        edit = new ProbeEdit(&form);
        style(HALIGN_LEFT, false);
    }
    void style(int halign, bool wrap) {
        TextStyle s;
        s.font = font;
        s.halign = halign;
        s.valign = VALIGN_TOP;
        s.wrap = wrap;
        edit->set_style(s);
    }
    void place(int w, int h) {
        edit->set_x(0, w);
        edit->set_y(0, h);
    }
    bool key(int code, bool down = true) { return edit->on_key({code, down, true}); }

    FakeFontBackend backend{narrow_font()};
    FakeEditHost host;
    FontHandle font;
    Form form;
    ProbeEdit* edit;
};

}  // namespace test
