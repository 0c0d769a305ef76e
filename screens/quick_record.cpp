#include "screens/quick_record.h"

#include "skin/list/vlist.h"

// Placeholder until the form is built.
QuickRecord::QuickRecord(PropertiesImpl* store) : SkinListener(store) {}
QuickRecord::~QuickRecord() = default;
void QuickRecord::reload_skin(PropertiesImpl&) {}
void QuickRecord::on_click(ButtonElement*, const ButtonEvent&) {}
void QuickRecord::on_select(VList*, const int&) {}
std::unique_ptr<VListItem> QuickRecord::create_item(VList*, int) {
    return nullptr;
}
void QuickRecord::load_keys() {}
