#include "screens/form_main.h"

#include "skin/list/vlist.h"
#include "skin/menu/menu_item.h"

// Placeholder until the main screen is built.
FormMain::FormMain(PropertiesImpl* store) : SkinListener(store) {}
FormMain::~FormMain() = default;
void FormMain::reload_skin(PropertiesImpl&) {}
void FormMain::on_select(VList*, const int&) {}
std::unique_ptr<VListItem> FormMain::create_item(VList*, int) {
    return nullptr;
}
void FormMain::on_click(ButtonElement*, const ButtonEvent&) {}
void FormMain::on_menu(int, const std::wstring&, std::wstring&, std::vector<MenuItem>&) {}
void FormMain::on_key(const std::wstring&) {}
void FormMain::on_backspace(ButtonElement*, const ButtonEvent&) {}
void FormMain::on_document_event(const DocumentEvent&) {}
const Picture& FormMain::record_icon(const std::wstring&, const std::wstring&) const {
    return icons_[0];
}
