#pragma once

#include <vector>

#include "skin/elements/element.h"

// The root element of one screen, dialog, menu or list row, and the owner of
// its tree's input dispatch. Elements that want the stylus or the keys
// register with their form when they are made and unregister when they go;
// the form hands them each event, most recently registered first, and keeps
// the elements that took the current press (the capture) so that its moves
// and release reach the same elements.
//
// Handlers may register, unregister or destroy other elements while an event
// is being dispatched: every walk works on a copy of its list, and an element
// that left the form meanwhile is skipped, never called. The form does not
// own its registered elements; its children do.
class Form : public Element {
  public:
    Form();
    ~Form() override;

    // At the front: the newest registration is asked first.
    void register_input(Element* e);
    // From the input list and the capture.
    void unregister_input(Element* e);

    // Builds the tree anew from the skin's top-level node of that name,
    // keeping the form's own place, visibility and listeners; false, with
    // nothing changed, when the skin has no such node.
    bool load_from_skin(PropertiesImpl& props, const std::wstring& node_name);

    // Hiding hands every captured element a cancelled release.
    void set_visible(bool visible) override;
    void on_touch_move(const TouchEvent& e) override;
    bool on_touch(const TouchEvent& e) override;
    bool on_key(const KeyEvent& e) override;
    bool on_char(const std::wstring& text) override;

    const std::vector<Element*>& input() const { return input_; }
    const std::vector<Element*>& captured() const { return captured_; }

  protected:
    // Forgets the capture and deletes every child (each input element
    // unregisters as it goes).
    void clear_tree();

  private:
    class Walk;
    // In the input list now.
    bool is_registered(const Element* e) const;
    // Not unregistered (nor destroyed) since the outermost walk began, so
    // that an address reused by a newer element is not mistaken for it.
    bool still_here(const Element* e) const;
    static bool takes_input(const Element* e) {
        return e->is_effectively_visible() && e->is_effectively_enabled();
    }

    std::vector<Element*> input_;     // not owned, newest first
    std::vector<Element*> captured_;  // not owned, in capture order
    std::vector<const Element*> left_during_walk_;
    int walk_depth_ = 0;
};
