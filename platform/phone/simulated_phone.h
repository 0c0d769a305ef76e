#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"

namespace platform {

// The phone's state as the handheld publishes it, under HKEY_LOCAL_MACHINE:
// "System\State\Phone" holds "Active Call Count", "Status", "Caller Number" and
// "Caller Name"; "System\State\Hardware" holds "Speaker".
extern const wchar_t* const phone_state_key;
extern const wchar_t* const hardware_state_key;

// Bits of "Status". The program relies on talking; the others are the
// simulation's own, for a person reading the registry.
constexpr std::uint32_t phone_status_incoming = 0x00010000;  // a call rings
constexpr std::uint32_t phone_status_calling = 0x00020000;   // a dialled call is not answered yet
constexpr std::uint32_t phone_status_on_hold = 0x00040000;   // a call waits on hold
constexpr std::uint32_t phone_status_talking = 0x20000000;

enum class CallDirection { incoming, outgoing };
// ringing and dialing are the two sides of a call nobody answered yet.
enum class CallState { ringing, dialing, talking, held };

struct SimulatedCall {
    std::uint32_t id = 0;  // given by the phone, > 0
    CallDirection direction = CallDirection::incoming;
    CallState state = CallState::ringing;
    bool data = false;    // a data call rather than a voice call
    std::wstring number;  // of the other party
    std::wstring name;    // as the network tells it; may be empty
};

// The simulated phone's calls. They live in the device's registry (under
// "System\Phone Simulation\Calls" of HKEY_LOCAL_MACHINE), so the command that a
// person drives and the program that asks about the current call are separate
// processes that see one phone. Every change publishes the phone state above
// and starts the programs registered for it (state_notifications.h).
//
// A change is a read and a write of the registry: two people driving the phone
// at the same instant may lose one of their changes.
class SimulatedPhone {
  public:
    explicit SimulatedPhone(RegistryStore& store = RegistryStore::instance());

    // The calls, oldest first.
    std::vector<SimulatedCall> calls();
    // Adds the call (its id is given here) and returns the id; 0 when the
    // registry could not be written.
    std::uint32_t add_call(SimulatedCall call);
    // A call comes in and rings; a call is dialled.
    std::uint32_t incoming(const std::wstring& number, const std::wstring& name);
    std::uint32_t dial(const std::wstring& number, const std::wstring& name);
    // The newest unanswered call is answered (by us or by the far end) and talks,
    // or, without one, the oldest held call is taken back; a call that talked goes
    // on hold. False when there is no call to answer.
    [[nodiscard]] bool answer();
    // Ends the talking call, else the newest unanswered one, else the oldest held
    // one. False when there is no call.
    [[nodiscard]] bool hang_up();
    // Changes one call's state; false when there is no such call.
    [[nodiscard]] bool set_state(std::uint32_t id, CallState state);
    // Ends every call.
    void reset();

    // One line: the published state and each call, as "vellomir-phone status"
    // prints it.
    std::wstring status_line();
    // How many registered programs the changes of this object have started.
    int programs_started() const { return started_; }

  private:
    [[nodiscard]] bool write_call(const SimulatedCall& call);
    [[nodiscard]] bool remove_call(std::uint32_t id);
    void publish(const std::vector<SimulatedCall>& calls);

    RegistryStore& store_;
    int started_ = 0;
};

}  // namespace platform
