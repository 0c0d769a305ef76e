#pragma once

#include <string>

// The phone's state as the system publishes it in the registry under
// "HKEY_LOCAL_MACHINE\System\State\Phone", completed by the telephony service.
// A missing value counts as no call; nothing here logs but get_call_info.
// All on the GUI thread.
namespace phone {

// Call kinds: no call, incoming, outgoing, and a talking call whose direction
// the telephony service did not tell.
constexpr int call_none = 0;
constexpr int call_incoming = 1;
constexpr int call_outgoing = 2;
constexpr int call_unknown = 3;

// "Status" bit of a call in the talking state.
constexpr unsigned status_talking = 0x20000000;

// "Active Call Count" is there and not 0.
bool is_call_active();
// A call is active and "Status" has its talking bit.
bool is_call_talking();
// The kind of the talking call (call_none, strings untouched, when no call
// talks). name and number take "Caller Name" and "Caller Number" where the
// registry has them; a text still empty afterwards takes the telephony
// service's.
int get_call_info(std::wstring& name, std::wstring& number);

}  // namespace phone

// The device's speaker: "Speaker" under "HKEY_LOCAL_MACHINE\System\State\Hardware"
// is there and not 0.
bool is_speaker_on();
