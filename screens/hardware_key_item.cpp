#include "screens/hardware_key_item.h"

#include "core/keys/hardware_key.h"
#include "skin/elements/find_as.h"
#include "skin/elements/image.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"

namespace {

// A required child of the row, taken as a T, with no geometry listener.
template <typename T>
T* required_child(Element* row, const std::wstring& id) {
    T* child = find_as<T>(row, id);
    if (!child)
        throw kadrum::NodeNotFound{row->id(), id};
    child->set_listener(nullptr);
    return child;
}

}  // namespace

HardwareKeyItem::HardwareKeyItem(PropertiesImpl* store, const Color* icon_color,
                                 const HardwareKey* key)
    : icon_color_(icon_color), key_(key) {
    if (!load_from_skin(*store, L"HardwareKey"))
        throw_node_not_found_in_skin(L"HardwareKey");
    checked_ = required_child<Element>(this, L"checked");
    unchecked_ = required_child<Element>(this, L"unchecked");
    icon_ = required_child<Image>(this, L"icon");
    name_ = required_child<TextElement>(this, L"name");
}

// The key records of this platform carry no icon of their own, so the icon
// image keeps what the skin gives it.
void HardwareKeyItem::update_item(VList*, const bool&) {
    name_->set_text(key_->name());
    checked_->set_visible(key_->assigned());
    unchecked_->set_visible(!key_->assigned());
}
