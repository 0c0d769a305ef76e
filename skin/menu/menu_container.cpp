#include "skin/menu/menu_container.h"

#include "skin/elements/find_as.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/input/key_code.h"

namespace {

const std::wstring& four_buttons_name() {
    static const std::wstring name = L"Magic4Buttons";
    return name;
}

}  // namespace

MenuContainer::MenuContainer(int context, MenuHost* host, MenuProvider* provider,
                             std::wstring node_name, std::wstring default_style)
    : context_(context),
      host_(host),
      node_name_(std::move(node_name)),
      default_style_(std::move(default_style)),
      provider_(provider) {
    reload_skin();
}

MenuContainer::~MenuContainer() {
    // The rows go before the items they show.
    clear_tree();
}

void MenuContainer::reload_skin() {
    host_->load_form(*this, node_name_);
    panel_ = find(L"panel");
    if (!panel_)
        throw kadrum::NodeNotFound{id(), L"panel"};
    panel_->set_listener(nullptr);
    caption_text_ = find_as<TextElement>(this, L"caption");
    if (caption_text_)
        caption_text_->set_listener(nullptr);
    vlist_ = find_as<VList>(this, L"vlist");
    if (!vlist_)
        throw kadrum::NodeNotFound{id(), L"vlist"};
    vlist_->set_source(this);
    vlist_->set_client_area(host_);
}

void MenuContainer::show_menu(const std::wstring& name, const std::wstring& caption, bool open) {
    std::wstring shown = caption.empty() ? host_->translate(name) : caption;
    std::vector<MenuItem> list;
    provider_->on_menu(context_, name, shown, list);
    items_.swap(list);

    bool same = !open && !items_.empty() && items_.size() == list.size();
    for (size_t i = 0; same && i < items_.size(); ++i) same = items_[i].name == list[i].name;

    if (caption_text_)
        caption_text_->set_text(shown);
    if (same) {
        for (int i = 0; i < int(items_.size()); ++i) vlist_->on_item_changed(i);
        return;
    }
    panel_->set_visible(false);
    vlist_->reset(int(items_.size()));
    if (items_.empty()) {
        host_->close_form(this);
        return;
    }
    if (open)
        host_->show_form(this, true);
    else
        host_->layout_to_screen(this);
    panel_->show(true);
}

void MenuContainer::on_select(VList*, const int& index) {
    if (index < 0 || index >= int(items_.size()))
        return;
    const MenuItem item = items_[size_t(index)];
    if (item.enabled)
        show_menu(item.name, item.caption, false);
}

std::unique_ptr<VListItem> MenuContainer::create_item(VList*, int) {
    return std::make_unique<MenuItemView>(this);
}

bool MenuContainer::on_key(const KeyEvent& e) {
    if (e.code == KEY_BACKSPACE && e.down) {
        host_->close_form(this);
        return true;
    }
    return Form::on_key(e);
}

void MenuItemView::update_item(VList*, const bool&) {
    const MenuItem& item = owner_->items()[size_t(index())];
    std::wstring style = item.style.empty() ? owner_->default_style() : item.style;
    if (!item.enabled)
        style += L"Disabled";
    about_ = help_ = minimize_ = exit_ = nullptr;
    if (!owner_->host()->load_form(*this, style))
        throw_node_not_found_in_skin(style);
    if (item.name != four_buttons_name())
        set_text_of(L"#text",
                    item.caption.empty() ? owner_->host()->translate(item.name) : item.caption);
    if (Element* separator = find(L"separator")) {
        separator->set_listener(nullptr);
        separator->set_visible(item.separator);
    }
    if (Element* checked = find(L"checked")) {
        checked->set_listener(nullptr);
        checked->set_visible(item.checked);
    }
    find_button(about_, this, L"About", this);
    find_button(help_, this, L"Help", this);
    find_button(minimize_, this, L"Minimize", this);
    find_button(exit_, this, L"Exit", this);
}

void MenuItemView::on_click(ButtonElement* sender, const ButtonEvent&) {
    owner_->show_menu(sender->id(), sender->text(), false);
}
