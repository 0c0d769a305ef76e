#pragma once

#include "skin/list/vlist.h"

class FormMain;
class Image;
class PropertiesImpl;
class TextElement;

// One row of the main list: the storage icon, the artist and the title of
// the recording that the row's position in the filtered list names, with the
// typed keys highlighted.
class RecordItem : public VListItem {
  public:
    // Built from the skin's "Record" node; kadrum::NodeNotFoundInSkin without
    // it, kadrum::NodeNotFound without "icon", "artist" or "name". The owner
    // is not owned and outlives the row.
    RecordItem(PropertiesImpl* store, FormMain* owner);

    void update_item(VList* list, const bool& created) override;

    TextElement* artist() const { return artist_; }
    TextElement* name() const { return name_; }
    Image* icon() const { return icon_; }

  private:
    TextElement* artist_ = nullptr;  // in the row's tree
    TextElement* name_ = nullptr;
    Image* icon_ = nullptr;
    FormMain* owner_;  // not owned
};
