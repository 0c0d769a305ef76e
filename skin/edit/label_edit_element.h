#pragma once

#include "skin/elements/element.h"
#include "skin/elements/element_listeners.h"

class EditElement;

// An edit paired with a hint text ("#edit" and "#text" among its
// descendants, both owned as children) that shows exactly while the edit's
// text is empty. Before the first change of the text the hint is as the skin
// made it. Every change is passed on to the label edit's own listener.
class LabelEditElement : public Element, public EditListener, public ElementListener {
  public:
    explicit LabelEditElement(Element* parent);
    ~LabelEditElement() override;

    // Binds "#edit" and "#text" once the children are loaded; throws
    // kadrum::NodeNotFound naming the missing one. The edit reports to this
    // element, whose geometry listener ignores the changes; the hint's
    // geometry listener is cleared.
    void bind_children();

    // The element's keys and children, then bind_children.
    void load(PropertiesImpl& props, const SkinNode* node) override;
    void on_text_changed(EditElement* sender) override;

    EditElement* edit() const { return edit_; }
    Element* hint() const { return hint_; }
    EditListener* edit_listener() const { return edit_listener_; }
    void set_edit_listener(EditListener* l) { edit_listener_ = l; }

  private:
    EditElement* edit_ = nullptr;
    Element* hint_ = nullptr;
    EditListener* edit_listener_ = nullptr;
};
