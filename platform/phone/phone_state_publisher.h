#pragma once

#include <string>
#include <vector>

#include "platform/phone/simulated_phone.h"

namespace platform {

// What the published phone state tells of one call.
struct PublishedCall {
    CallState state = CallState::ringing;
    std::wstring number;
    std::wstring name;

    bool operator==(const PublishedCall& other) const {
        return state == other.state && number == other.number && name == other.name;
    }
};

// Publishes the phone state of the calls (oldest first) under phone_state_key
// through the state notifications, so that the programs registered on it start:
// "Active Call Count", the "Status" bits of every call's state, and the other
// party of the talking call, else of the newest call. The texts are written
// before the count and the status, so that a program started for the new
// status finds them. Returns how many programs were started.
int publish_phone_state(const std::vector<PublishedCall>& calls);

}  // namespace platform
