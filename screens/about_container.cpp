#include "screens/about_container.h"

#include "core/log/log.h"
#include "core/text/text.h"
#include "core/time/stop_watch.h"
#include "screens/about_element_top.h"
#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/elements/button_element.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/list/vlist.h"
#include "skin/store/properties_impl.h"

namespace {

const std::wstring kNode = L"About";

}  // namespace

AboutContainer::AboutContainer(PropertiesImpl* store, const std::wstring& version)
    : SkinListener(store), version_(version) {
    reload_skin(*store);
}

AboutContainer::~AboutContainer() {
    close_on_stack(this);
    // The row refers to this view; it goes while the view is still whole.
    clear_tree();
}

void AboutContainer::reload_skin(PropertiesImpl& props) {
    StopWatch watch;
    if (!load_from_skin(props, kNode))
        throw_node_not_found_in_skin(kNode);
    bind_element(about_panel_, this, L"about_panel", nullptr);
    list_ = bind_as<VList>(about_panel_, L"list", this);
    list_->set_source(this);
    bind_button(back_, about_panel_, L"back", this);
    program_name_ = props.translate(L"skin_ProgramName");
    list_->reset(1);
    os::log() << "AboutContainer::reload_skin() = " << watch.lap() << "\n";
}

void AboutContainer::on_click(ButtonElement* sender, const ButtonEvent&) {
    if (sender && sender == back_) {
        close_on_stack(this);
    }
}

void AboutContainer::on_select(VList*, const int&) {}

std::unique_ptr<VListItem> AboutContainer::create_item(VList*, int) {
    return std::make_unique<AboutElementTop>(this);
}

void AboutContainer::open() {
    show_on_stack(this, false);
}
