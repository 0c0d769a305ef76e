#include "platform/phone/phone_state_publisher.h"

#include "platform/notifications/state_notifications.h"

namespace platform {

int publish_phone_state(const std::vector<PublishedCall>& calls) {
    std::uint32_t status = 0;
    const PublishedCall* current = nullptr;
    for (const PublishedCall& c : calls) {
        switch (c.state) {
            case CallState::ringing:
                status |= phone_status_incoming;
                break;
            case CallState::dialing:
                status |= phone_status_calling;
                break;
            case CallState::talking:
                status |= phone_status_talking;
                current = &c;
                break;
            case CallState::held:
                status |= phone_status_on_hold;
                break;
        }
    }
    if (!current && !calls.empty())
        current = &calls.back();
    int started = 0;
    auto state = [&](const wchar_t* name, const RegistryValue& value) {
        int now = 0;
        // Publishing is best effort: a value not written starts nothing.
        (void)set_state_value(RegistryRoot::local_machine, phone_state_key, name, value, &now);
        started += now;
    };
    state(L"Caller Number", registry_string(current ? current->number : std::wstring()));
    state(L"Caller Name", registry_string(current ? current->name : std::wstring()));
    state(L"Active Call Count", registry_dword(static_cast<std::uint32_t>(calls.size())));
    state(L"Status", registry_dword(status));
    return started;
}

}  // namespace platform
