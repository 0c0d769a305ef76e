#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/phone/simulated_phone.h"

namespace platform {

class BusConnection;

// ModemManager's view of the calls, as its D-Bus interface gives them: the
// modems of its object manager, each modem's Modem.Voice "Calls", and each
// call's "State", "Direction" and "Number".
extern const char* const modem_manager_name;  // "org.freedesktop.ModemManager1"
extern const char* const modem_manager_path;  // "/org/freedesktop/ModemManager1"
extern const char* const modem_voice_interface;
extern const char* const modem_call_interface;

// ModemManager's MMCallState and MMCallDirection.
enum class ModemCallState : std::int32_t {
    unknown = 0,  // an outgoing call not started yet
    dialing = 1,
    ringing_out = 2,
    ringing_in = 3,
    active = 4,
    held = 5,
    waiting = 6,  // a second incoming call while another one talks
    terminated = 7,
};
enum class ModemCallDirection : std::int32_t { unknown = 0, incoming = 1, outgoing = 2 };

struct ModemCall {
    std::string path;  // the call's object
    ModemCallState state = ModemCallState::unknown;
    ModemCallDirection direction = ModemCallDirection::unknown;
    std::wstring number;  // of the other party; may be empty
};

// The most modems and calls a reading takes in, and the longest number kept:
// whatever a peer answers, a reading stays small.
constexpr std::size_t modem_max_modems = 8;
constexpr std::size_t modem_max_calls = 16;
constexpr std::size_t modem_max_number = 128;

// Whether the call is one on the network now: neither a call not started yet
// nor one that has ended.
bool is_current_call(ModemCallState state);
// The telephony layer's call state (telephony.h) of a ModemManager state.
std::uint32_t line_call_state(ModemCallState state);
// What the published phone state makes of it; only for current calls.
CallState phone_call_state(ModemCallState state);

// The current calls of every modem, oldest first (by the number that ends the
// call's object path). False, with the reason, when ModemManager could not be
// asked; true with no calls when it has no modem. The connection's timeout
// bounds every step.
[[nodiscard]] bool read_modem_calls(BusConnection& bus, std::vector<ModemCall>* calls,
                                    std::string* error);
// One call by its object path, whatever its state; false when it cannot be read.
[[nodiscard]] bool read_modem_call(BusConnection& bus, const std::string& path, ModemCall* call,
                                   std::string* error);

}  // namespace platform
