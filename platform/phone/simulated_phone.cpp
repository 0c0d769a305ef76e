#include "platform/phone/simulated_phone.h"

#include <algorithm>
#include <cwchar>

#include "platform/phone/phone_state_publisher.h"

namespace platform {

const wchar_t* const phone_state_key = L"System\\State\\Phone";
const wchar_t* const hardware_state_key = L"System\\State\\Hardware";

namespace {

const RegistryRoot kMachine = RegistryRoot::local_machine;
const wchar_t* const kSimulation = L"System\\Phone Simulation";
const wchar_t* const kCalls = L"System\\Phone Simulation\\Calls";

struct Name {
    CallState state;
    const wchar_t* text;
};
const Name kStates[] = {{CallState::ringing, L"ringing"},
                        {CallState::dialing, L"dialing"},
                        {CallState::talking, L"talking"},
                        {CallState::held, L"held"}};

const wchar_t* state_text(CallState state) {
    for (const Name& n : kStates)
        if (n.state == state)
            return n.text;
    return L"ringing";
}

std::wstring call_key(std::uint32_t id) {
    return std::wstring(kCalls) + L"\\" + std::to_wstring(id);
}

bool parse_id(const std::wstring& text, std::uint32_t* id) {
    if (text.empty() || text.size() > 9)
        return false;
    std::uint32_t n = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        n = n * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    *id = n;
    return n > 0;
}

bool unanswered(const SimulatedCall& c) {
    return c.state == CallState::ringing || c.state == CallState::dialing;
}

}  // namespace

SimulatedPhone::SimulatedPhone(RegistryStore& store) : store_(store) {}

std::vector<SimulatedCall> SimulatedPhone::calls() {
    std::vector<std::wstring> keys;
    std::vector<SimulatedCall> out;
    // No calls key, no calls.
    (void)store_.subkeys(kMachine, kCalls, &keys);
    for (const std::wstring& k : keys) {
        SimulatedCall call;
        if (!parse_id(k, &call.id))
            continue;
        std::wstring key = call_key(call.id);
        auto text = [&](const wchar_t* name) {
            RegistryValue v;
            std::wstring t;
            if (store_.get_value(kMachine, key, name, &v))
                // A value of another type reads as empty.
                (void)read_registry_text(v, &t);
            return t;
        };
        call.direction =
            text(L"Direction") == L"outgoing" ? CallDirection::outgoing : CallDirection::incoming;
        std::wstring state = text(L"State");
        call.state =
            call.direction == CallDirection::outgoing ? CallState::dialing : CallState::ringing;
        for (const Name& n : kStates)
            if (state == n.text)
                call.state = n.state;
        call.data = text(L"Media") == L"data";
        call.number = text(L"Number");
        call.name = text(L"Name");
        out.push_back(call);
    }
    std::sort(out.begin(), out.end(),
              [](const SimulatedCall& a, const SimulatedCall& b) { return a.id < b.id; });
    return out;
}

bool SimulatedPhone::write_call(const SimulatedCall& call) {
    std::wstring key = call_key(call.id);
    auto text = [&](const wchar_t* name, const std::wstring& value) {
        return store_.set_value(kMachine, key, name, registry_string(value));
    };
    return text(L"Direction",
                call.direction == CallDirection::outgoing ? L"outgoing" : L"incoming") &&
           text(L"State", state_text(call.state)) &&
           text(L"Media", call.data ? L"data" : L"voice") && text(L"Number", call.number) &&
           text(L"Name", call.name);
}

bool SimulatedPhone::remove_call(std::uint32_t id) {
    return store_.delete_key(kMachine, call_key(id));
}

std::uint32_t SimulatedPhone::add_call(SimulatedCall call) {
    RegistryValue v;
    std::uint32_t next = 1;
    if (store_.get_value(kMachine, kSimulation, L"Next Call", &v))
        // A value of another type keeps the first id.
        (void)read_registry_number(v, &next);
    // Ids never come back while calls with them may still exist.
    for (const SimulatedCall& c : calls()) next = std::max(next, c.id + 1);
    if (next == 0 || next > 999999999)
        next = 1;
    call.id = next;
    if (!store_.set_value(kMachine, kSimulation, L"Next Call", registry_dword(next + 1)) ||
        !write_call(call))
        return 0;
    publish(calls());
    return call.id;
}

std::uint32_t SimulatedPhone::incoming(const std::wstring& number, const std::wstring& name) {
    SimulatedCall call;
    call.direction = CallDirection::incoming;
    call.state = CallState::ringing;
    call.number = number;
    call.name = name;
    return add_call(call);
}

std::uint32_t SimulatedPhone::dial(const std::wstring& number, const std::wstring& name) {
    SimulatedCall call;
    call.direction = CallDirection::outgoing;
    call.state = CallState::dialing;
    call.number = number;
    call.name = name;
    return add_call(call);
}

bool SimulatedPhone::answer() {
    std::vector<SimulatedCall> all = calls();
    SimulatedCall* chosen = nullptr;
    for (auto it = all.rbegin(); it != all.rend() && !chosen; ++it)
        if (unanswered(*it))
            chosen = &*it;
    for (auto it = all.begin(); it != all.end() && !chosen; ++it)
        if (it->state == CallState::held)
            chosen = &*it;
    if (!chosen)
        return false;
    for (SimulatedCall& c : all) {
        if (&c != chosen && c.state == CallState::talking) {
            c.state = CallState::held;
            (void)write_call(c);
        }
    }
    chosen->state = CallState::talking;
    bool ok = write_call(*chosen);
    publish(calls());
    return ok;
}

bool SimulatedPhone::hang_up() {
    std::vector<SimulatedCall> all = calls();
    const SimulatedCall* chosen = nullptr;
    for (const SimulatedCall& c : all)
        if (c.state == CallState::talking)
            chosen = &c;
    for (auto it = all.rbegin(); it != all.rend() && !chosen; ++it)
        if (unanswered(*it))
            chosen = &*it;
    for (auto it = all.begin(); it != all.end() && !chosen; ++it)
        if (it->state == CallState::held)
            chosen = &*it;
    if (!chosen)
        return false;
    bool ok = remove_call(chosen->id);
    publish(calls());
    return ok;
}

bool SimulatedPhone::set_state(std::uint32_t id, CallState state) {
    for (SimulatedCall& c : calls()) {
        if (c.id != id)
            continue;
        c.state = state;
        bool ok = write_call(c);
        publish(calls());
        return ok;
    }
    return false;
}

void SimulatedPhone::reset() {
    // No calls key is as good as one deleted.
    (void)store_.delete_key(kMachine, kCalls);
    publish({});
}

void SimulatedPhone::publish(const std::vector<SimulatedCall>& all) {
    std::vector<PublishedCall> published;
    for (const SimulatedCall& c : all) published.push_back({c.state, c.number, c.name});
    started_ += publish_phone_state(published);
}

std::wstring SimulatedPhone::status_line() {
    auto number = [&](const wchar_t* key, const wchar_t* name) {
        RegistryValue v;
        std::uint32_t n = 0;
        if (store_.get_value(kMachine, key, name, &v))
            // A value of another type reads as 0.
            (void)read_registry_number(v, &n);
        return n;
    };
    std::uint32_t status = number(phone_state_key, L"Status");
    wchar_t hex[16];
    swprintf(hex, 16, L"0x%08X", static_cast<unsigned>(status));
    std::wstring line = L"calls=" + std::to_wstring(number(phone_state_key, L"Active Call Count")) +
                        L" status=" + hex + L" speaker=" +
                        (number(hardware_state_key, L"Speaker") ? L"on" : L"off");
    for (const SimulatedCall& c : calls()) {
        line += L" | " + std::to_wstring(c.id) + L" " +
                (c.direction == CallDirection::outgoing ? L"outgoing " : L"incoming ") +
                state_text(c.state) + (c.data ? L" data" : L"") + L" \"" + c.number + L"\"";
        if (!c.name.empty())
            line += L" \"" + c.name + L"\"";
    }
    return line;
}

}  // namespace platform
