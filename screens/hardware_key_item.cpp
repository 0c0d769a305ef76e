#include "screens/hardware_key_item.h"

#include "core/keys/hardware_key.h"
#include "screens/screen_support.h"
#include "skin/elements/image.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"

HardwareKeyItem::HardwareKeyItem(PropertiesImpl* store, const Color* icon_color,
                                 const HardwareKey* key)
    : icon_color_(icon_color), key_(key) {
    if (!load_from_skin(*store, L"HardwareKey"))
        throw_node_not_found_in_skin(L"HardwareKey");
    checked_ = bind_as<Element>(this, L"checked", nullptr);
    unchecked_ = bind_as<Element>(this, L"unchecked", nullptr);
    icon_ = bind_as<Image>(this, L"icon", nullptr);
    name_ = bind_as<TextElement>(this, L"name", nullptr);
}

// The key records of this platform carry no icon of their own, so the icon
// image keeps what the skin gives it.
void HardwareKeyItem::update_item(VList*, const bool&) {
    name_->set_text(key_->name());
    checked_->set_visible(key_->assigned());
    unchecked_->set_visible(!key_->assigned());
}
