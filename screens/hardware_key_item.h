#pragma once

#include "skin/list/vlist.h"
#include "skin/render/geometry.h"

class HardwareKey;
class Image;
class PropertiesImpl;
class TextElement;

// One row of the quick-record list: a hardware button's name and whether it
// is bound to the program, drawn by the skin node "HardwareKey". The row
// refers to the form's icon colour and to its key record; both belong to the
// form and outlive the row (the form resets its list before it replaces its
// keys).
class HardwareKeyItem : public VListItem {
  public:
    // Throws kadrum::NodeNotFoundInSkin without the node, kadrum::NodeNotFound
    // without one of its children "checked", "unchecked", "icon" and "name".
    HardwareKeyItem(PropertiesImpl* store, const Color* icon_color, const HardwareKey* key);

    void update_item(VList* list, const bool& created) override;

    Element* checked() const { return checked_; }
    Element* unchecked() const { return unchecked_; }
    Image* icon() const { return icon_; }
    TextElement* name() const { return name_; }
    const Color& icon_color() const { return *icon_color_; }
    const HardwareKey& key() const { return *key_; }

  private:
    Element* checked_ = nullptr;
    Element* unchecked_ = nullptr;
    Image* icon_ = nullptr;
    TextElement* name_ = nullptr;
    const Color* icon_color_;  // not owned
    const HardwareKey* key_;   // not owned
};
