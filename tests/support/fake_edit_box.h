#pragma once

#include <string>
#include <vector>

#include "platform/edit/native_edit_box.h"

namespace test {

// A native edit box that remembers what it was told, for the skin's tests. It
// keeps the text and selection as set and types nothing itself; type() stands
// in for the user and notifies as the real box does.
class FakeEditBox : public platform::NativeEditBox {
  public:
    explicit FakeEditBox(platform::EditBoxListener* listener = nullptr) : listener(listener) {}

    void show(const platform::EditBoxRect& r) override {
        box = r;
        shown = true;
        ++shows;
    }
    void hide() override { shown = false; }
    bool is_shown() const override { return shown; }
    void move(const platform::EditBoxRect& r) override {
        box = r;
        ++moves;
    }
    platform::EditBoxRect rect() const override { return box; }
    void set_colors(std::uint16_t t, std::uint16_t b) override {
        text_colour = t;
        background = b;
    }
    void set_text(const std::wstring& t) override {
        value = t;
        notify();
    }
    const std::wstring& text() const override { return value; }
    void set_selection(int s, int e) override { selections.push_back({s, e}); }
    int selection_start() const override {
        return selections.empty() ? 0 : selections.back().first;
    }
    int selection_end() const override { return selections.empty() ? 0 : selections.back().second; }
    bool on_char(wchar_t c) override {
        chars += c;
        return true;
    }
    bool on_key(unsigned) override { return false; }
    void paint(platform::PixelBuffer&,
               const std::function<int(const std::wstring&)>&) const override {}

    // The user typed into the box: its text is now t.
    void type(const std::wstring& t) {
        value = t;
        notify();
    }
    void notify() {
        if (listener)
            listener->on_edit_box_changed();
    }

    platform::EditBoxListener* listener;
    platform::EditBoxRect box;
    bool shown = false;
    int shows = 0;
    int moves = 0;
    std::uint16_t text_colour = 0;
    std::uint16_t background = 0;
    std::wstring value;
    std::wstring chars;
    std::vector<std::pair<int, int>> selections;
};

}  // namespace test
