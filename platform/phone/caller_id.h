#pragma once

#include <string>

#include "platform/phone/tel_reply.h"
#include "platform/phone/telephony.h"

namespace platform {

// The other party of a call, as a backend knows it.
struct CallParty {
    // Tells the call apart from every other call of the backend while it lasts
    // (the simulation's call id, ModemManager's call object).
    std::string call;
    bool outgoing = false;
    std::wstring number;
    std::wstring name;  // as the network gave it; may be empty
};

// The caller-id name that the phone reports for a call, as the handheld's phone
// does it: the network's name when it gave one, else the name of the contact
// whose number matches it (contact_store.h) in the device's contacts, else
// none. The contact is looked up once for a call: the call monitor asks about
// the current call many times a second, and the answer stays that of the
// moment the call was first asked about. Thread-safe.
std::wstring reported_caller_name(const CallParty& party);

// Lays the party of a voice call out into a call information reply: the caller
// id and its name for an incoming call (and one of no known direction), the
// called id and its name for an outgoing one; the name as
// reported_caller_name gives it; empty texts are left out.
void add_call_party(ReplyLayout& layout, LineCallInfo& fixed, const CallParty& party);

}  // namespace platform
