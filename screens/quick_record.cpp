#include "screens/quick_record.h"

#include "core/paths/path_macros.h"
#include "screens/hardware_key_item.h"
#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/elements/button_element.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/list/vlist.h"
#include "skin/store/properties_impl.h"

QuickRecord::QuickRecord(PropertiesImpl* store) : SkinListener(store) {
    reload_skin(*store);
}

QuickRecord::~QuickRecord() {
    // The rows point into keys_: they go first.
    clear_tree();
}

void QuickRecord::reload_skin(PropertiesImpl& props) {
    btn_ok_ = nullptr;
    list_ = nullptr;
    if (!load_from_skin(props, L"QuickRecord"))
        throw_node_not_found_in_skin(L"QuickRecord");
    if (!find_button(btn_ok_, this, L"btnOk", this))
        throw kadrum::NodeNotFound{id(), L"btnOk"};
    list_ = bind_as<VList>(this, L"list", this);
    list_->set_source(this);
    list_->reset(int(keys_.size()));
    const Color opaque_black{0, 0, 0, 255};
    props.get_color(icon_color_, props.find_node(L"icon_color"), L"color", opaque_black);
}

void QuickRecord::load_keys() {
    set_keys(HardwareKey::enumerate_keys());
}

void QuickRecord::set_keys(std::vector<HardwareKey> keys) {
    // No row may keep a pointer into the list that is replaced.
    list_->reset(0);
    keys_ = std::move(keys);
    list_->reset(int(keys_.size()));
}

void QuickRecord::on_click(ButtonElement* sender, const ButtonEvent&) {
    if (sender != btn_ok_)
        return;
    close_on_stack(this);
}

void QuickRecord::on_select(VList* sender, const int& index) {
    if (sender != list_)
        return;
    const std::wstring command = quick_record_command(os::native_path(L"%app_full_name%"));
    for (size_t i = 0; i < keys_.size(); ++i) {
        HardwareKey& key = keys_[i];
        if (int(i) == index && !key.assigned())
            (void)key.assign(command);
        else if (key.assigned())
            (void)key.reset();
        else
            continue;
        list_->on_item_changed(int(i));
    }
}

std::unique_ptr<VListItem> QuickRecord::create_item(VList*, int index) {
    if (index < 0 || size_t(index) >= keys_.size())
        return nullptr;
    return std::make_unique<HardwareKeyItem>(store(), &icon_color_, &keys_[size_t(index)]);
}
