#include "platform/phone/caller_id.h"

#include <cstdint>
#include <deque>

#include "platform/contacts/contact_store.h"
#include "platform/device/device_config.h"
#include "platform/device/device_root.h"
#include "platform/system/mutex.h"

namespace platform {
namespace {

struct Looked {
    unsigned long generation;
    std::wstring folder;
    std::string call;
    std::wstring number;
    std::wstring name;
};

// The calls last looked up; a phone has a handful of calls at a time.
constexpr std::size_t kRemembered = 8;

Mutex looked_mutex;
std::deque<Looked> looked GUARDED_BY(looked_mutex);

std::wstring contact_name(const std::wstring& folder, const std::wstring& number) {
    std::uint32_t id = 0;
    std::wstring name;
    if (!ContactStore(folder).find_by_phone(number, &id, &name))
        return std::wstring();
    return name;
}

}  // namespace

std::wstring reported_caller_name(const CallParty& party) {
    if (!party.name.empty())
        return party.name;
    const unsigned long generation = device_root_generation();
    const std::wstring folder = device_config()->contacts_folder;
    {
        MutexLock guard(looked_mutex);
        for (const Looked& l : looked)
            if (l.generation == generation && l.folder == folder && l.call == party.call &&
                l.number == party.number)
                return l.name;
    }
    // Read without the lock: a folder of many contacts takes a while, and two
    // threads that look one call up at once find the same name.
    std::wstring name = contact_name(folder, party.number);
    MutexLock guard(looked_mutex);
    looked.push_front({generation, folder, party.call, party.number, name});
    if (looked.size() > kRemembered)
        looked.pop_back();
    return name;
}

void add_call_party(ReplyLayout& layout, LineCallInfo& fixed, const CallParty& party) {
    TelText& id = party.outgoing ? fixed.called_id : fixed.caller_id;
    TelText& name = party.outgoing ? fixed.called_id_name : fixed.caller_id_name;
    if (!party.number.empty())
        id = layout.add_text(party.number);
    const std::wstring reported = reported_caller_name(party);
    if (!reported.empty())
        name = layout.add_text(reported);
}

}  // namespace platform
