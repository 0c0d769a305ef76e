#include "screens/about_container.h"

#include "skin/list/vlist.h"

// Placeholder until the view is built.
AboutContainer::AboutContainer(PropertiesImpl* store, const std::wstring& version)
    : SkinListener(store), version_(version) {}
AboutContainer::~AboutContainer() = default;
void AboutContainer::reload_skin(PropertiesImpl&) {}
void AboutContainer::on_click(ButtonElement*, const ButtonEvent&) {}
void AboutContainer::on_select(VList*, const int&) {}
std::unique_ptr<VListItem> AboutContainer::create_item(VList*, int) {
    return nullptr;
}
void AboutContainer::open() {}
