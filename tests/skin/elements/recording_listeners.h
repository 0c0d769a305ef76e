#pragma once

#include <string>

#include "skin/elements/button_element.h"
#include "skin/elements/checkbox_element.h"

namespace test {

// A button listener that writes every call: "press x,y flag;", "drag x,y
// dx,dy;", "click x,y;". keep_x and keep_y are written back into each drag.
class RecordingButtonListener : public ButtonListener {
  public:
    void on_click(ButtonElement*, const ButtonEvent& e) override {
        journal += "click " + std::to_string(e.x) + "," + std::to_string(e.y) + ";";
    }
    void on_press(ButtonElement*, const ButtonEvent& e) override {
        journal += "press " + std::to_string(e.x) + "," + std::to_string(e.y) +
                   (e.flag ? " cancel;" : ";");
    }
    void on_drag(ButtonElement*, DragEvent& e) override {
        journal += "drag " + std::to_string(e.x) + "," + std::to_string(e.y) + " " +
                   std::to_string(e.dx) + "," + std::to_string(e.dy) + ";";
        e.keep_x = keep_x;
        e.keep_y = keep_y;
    }

    std::string journal;
    int keep_x = 0;
    int keep_y = 0;
};

// A checkbox listener that writes "state n flag;" and, when it takes clicks,
// "click;" (otherwise it leaves them to the default, which advances).
class RecordingCheckboxListener : public CheckboxListener {
  public:
    void on_click(CheckboxElement* sender, const ButtonEvent& e) override {
        journal += "click;";
        if (!takes_clicks)
            CheckboxListener::on_click(sender, e);
    }
    void on_state_changed(CheckboxElement* sender, const StateEvent& e) override {
        journal += "state " + std::to_string(sender->state()) + (e.flag ? " true;" : " false;");
    }

    std::string journal;
    bool takes_clicks = true;
};

}  // namespace test
