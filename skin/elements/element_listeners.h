#pragma once

#include <memory>
#include <string>
#include <vector>

// The interfaces through which elements report to the screens that watch
// them. The watched element keeps a plain pointer to its one listener and
// never deletes it; the owner sets and clears it. Every call comes on the GUI
// thread, synchronously, from input dispatch, the frame update or a reload.

class Element;
class ButtonElement;
class CheckboxElement;
class EditElement;
class VList;
class VListItem;
struct MenuItem;

// A point in absolute surface coordinates and a flag whose meaning the call
// gives.
struct ButtonEvent {
    int x = 0;
    int y = 0;
    bool flag = false;
};

// The current point, the movement since the last reported point, and what
// the listener leaves unconsumed: the button remembers (x - keep_x,
// y - keep_y) as the last point, so that movement is reported again.
struct DragEvent {
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    int keep_x = 0;
    int keep_y = 0;
};

struct StateEvent {
    bool flag = true;
};

// The geometry of a bound element.
class ElementListener {
  public:
    virtual bool reserved_query() { return false; }
    virtual void on_x_changed(Element* sender, int width) {
        (void)sender;
        (void)width;
    }
    virtual void on_y_changed(Element* sender, int height) {
        (void)sender;
        (void)height;
    }
    virtual ~ElementListener() = default;
};

// The handler of a button. The geometry part is a virtual base, so that one
// screen is both a button's handler and the geometry listener of the element
// it bound.
class ButtonListener : public virtual ElementListener {
  public:
    // A press that was not cancelled released inside the enabled button; e is
    // the release point, flag true.
    virtual void on_click(ButtonElement* sender, const ButtonEvent& e) = 0;
    // The pressed state changed (touch or bound key); flag true when the
    // change is a cancelled touch or the button is not enabled.
    virtual void on_press(ButtonElement* sender, const ButtonEvent& e) {
        (void)sender;
        (void)e;
    }
    // Every touch event that leaves the button pressed by touch.
    virtual void on_drag(ButtonElement* sender, DragEvent& e) {
        (void)sender;
        (void)e;
    }
};

// The handler of a checkbox.
class CheckboxListener : public virtual ElementListener {
  public:
    // The visible state button was clicked. A checkbox without a listener
    // advances its state itself; with one, the listener decides, and this
    // default advances it (element_listeners.cpp).
    virtual void on_click(CheckboxElement* sender, const ButtonEvent& e);
    // At the end of every set_state that changed the state.
    virtual void on_state_changed(CheckboxElement* sender, const StateEvent& e) = 0;
};

// The data of a virtual list.
class ListSource {
  public:
    virtual ~ListSource() = default;
    // A row was tapped; index is its item's.
    virtual void on_select(VList* sender, const int& index) = 0;
    // The row for the item; the list owns and deletes it.
    virtual std::unique_ptr<VListItem> create_item(VList* sender, int index) = 0;
};

// Supplies the popup menus. Called with the container's context, the name of
// the menu or of the chosen item, the caption and an empty list: the provider
// fills items (an empty list closes the menu) and may change the caption. A
// chosen item's name comes back here, so one call builds submenus and acts.
class MenuProvider {
  public:
    virtual ~MenuProvider() = default;
    virtual void on_menu(int context, const std::wstring& name, std::wstring& caption,
                         std::vector<MenuItem>& items) = 0;
};

// Told after an edit's text changed: set_text, typing, deletion at the caret.
class EditListener {
  public:
    virtual ~EditListener() = default;
    virtual void on_text_changed(EditElement* sender) = 0;
};
