#pragma once

#include <functional>
#include <string>
#include <vector>

#include "skin/elements/color_element.h"
#include "skin/elements/form.h"
#include "skin/render/span_filter.h"

namespace test {

// A form that fills itself with one colour and keeps what reached it.
class ProbeForm : public Form {
  public:
    explicit ProbeForm(Color colour = {255, 0, 0, 255}) : colour_(colour) {}

    void draw(RenderSurface& target, const Point& origin) override {
        FillFilter fill(rgb565(colour_));
        target.apply_filter(origin, {width(), height()}, fill);
    }
    void update(double dt) override {
        updates.push_back(dt);
        Form::update(dt);
        if (on_update)
            on_update();
    }
    bool on_touch(const TouchEvent& e) override {
        touches.push_back(e);
        return true;
    }
    bool on_key(const KeyEvent& e) override {
        keys.push_back(e);
        return true;
    }
    bool on_char(const std::wstring& text) override {
        chars += text;
        return true;
    }
    u16 pixel() const { return rgb565(colour_); }

    std::vector<double> updates;
    std::vector<TouchEvent> touches;
    std::vector<KeyEvent> keys;
    std::wstring chars;
    std::function<void()> on_update;

  private:
    Color colour_;
};

}  // namespace test
