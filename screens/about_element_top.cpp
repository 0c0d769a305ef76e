#include "screens/about_element_top.h"

#include "core/log/log.h"
#include "core/system/shell.h"
#include "core/text/text.h"
#include "screens/about_container.h"
#include "screens/screen_support.h"
#include "skin/elements/button_element.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"

namespace {

const std::wstring kNode = L"AboutElementTop";

}  // namespace

AboutElementTop::AboutElementTop(AboutContainer* owner) : owner_(owner) {
    PropertiesImpl& props = *owner_->store();
    if (!load_from_skin(props, kNode))
        throw_node_not_found_in_skin(kNode);
    app_ = bind_as<TextElement>(this, L"app", nullptr);
    version_ = bind_as<TextElement>(this, L"version", nullptr);
    bind_button(dorv_, this, L"dorv", this);
}

AboutElementTop::~AboutElementTop() = default;

void AboutElementTop::update_item(VList*, const bool&) {
    app_->set_text(owner_->program_name());
    version_->set_text(owner_->store()->translate(L"Version") + L" " + owner_->version());
}

bool AboutElementTop::is_web_address(const std::wstring& address) {
    const std::wstring lower = os::to_lower(address);
    for (const wchar_t* scheme : {L"http://", L"https://"}) {
        const std::wstring prefix(scheme);
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

void AboutElementTop::on_click(ButtonElement* sender, const ButtonEvent&) {
    if (!sender || sender != dorv_)
        return;
    // A copy: a missing key comes back as a reference to the argument itself.
    const std::wstring address = owner_->store()->translate(L"DORV_LOGO_URL");
    // A language without the key gives the key itself; a file, a program or
    // an option is no web page.
    if (!is_web_address(address)) {
        os::log() << "AboutElementTop::on_click not a web address {" << address << "}\n";
        return;
    }
    (void)os::open_url(address);
}
