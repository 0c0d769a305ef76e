#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The handheld's telephony service: line devices with their calls, and phone
// devices with their hook switch (the speakerphone). Backends implement
// Telephony; telephony() gives the one of device.ini's [phone]: the simulation
// (telephony_simulation.h) or ModemManager and callaudiod (telephony_modem.h).
//
// Replies whose size varies (device capabilities, call lists, call status and
// call information) are negotiated as the service's callers expect: the caller
// hands a zeroed block that starts with a TelReply whose total_size says how
// many bytes the block holds. The service sets needed_size to what the whole
// reply takes and fills as much as fits: the fixed fields when the block holds
// the structure, the variable part (texts, handle arrays) only when it holds
// needed_size bytes; used_size says how far it wrote. A block too small is no
// failure: the caller learns needed_size and asks again with a block that size.
// Variable parts are named by an offset from the block's start and a size in
// bytes; a caller reads them only where they lie inside the bytes returned.
//
// Results are 0 for success and a negative tel_error_* otherwise. The handles
// stand for open sessions and are 0 when none is open. Every call is made from
// the GUI thread; the backends are thread-safe all the same.

using TelResult = std::int32_t;
constexpr TelResult tel_ok = 0;
constexpr TelResult tel_error_failed = -1;
constexpr TelResult tel_error_bad_handle = -2;
constexpr TelResult tel_error_bad_device = -3;
constexpr TelResult tel_error_incompatible_version = -4;
constexpr TelResult tel_error_structure_too_small = -5;
constexpr TelResult tel_error_bad_argument = -6;

using LineAppHandle = std::uint32_t;
using LineHandle = std::uint32_t;
using CallHandle = std::uint32_t;
using PhoneAppHandle = std::uint32_t;
using PhoneHandle = std::uint32_t;

// The versions of the interface that the simulation speaks.
constexpr std::uint32_t tel_version_low = 0x10004;
constexpr std::uint32_t tel_version_high = 0x20001;

constexpr std::uint32_t line_call_privilege_monitor = 2;
constexpr std::uint32_t line_call_select_line = 1;

// Call states.
constexpr std::uint32_t line_call_state_idle = 0x1;
constexpr std::uint32_t line_call_state_offering = 0x2;
constexpr std::uint32_t line_call_state_dialing = 0x8;
constexpr std::uint32_t line_call_state_proceeding = 0x40;
constexpr std::uint32_t line_call_state_connected = 0x100;
constexpr std::uint32_t line_call_state_onhold = 0x400;
constexpr std::uint32_t line_call_state_disconnected = 0x4000;

// Media modes.
constexpr std::uint32_t line_media_interactive_voice = 4;
constexpr std::uint32_t line_media_automated_voice = 8;
constexpr std::uint32_t line_media_data_modem = 0x10;

// Where a call comes from.
constexpr std::uint32_t line_origin_outbound = 1;
constexpr std::uint32_t line_origin_internal = 2;
constexpr std::uint32_t line_origin_external = 4;
constexpr std::uint32_t line_origin_unknown = 0x10;
constexpr std::uint32_t line_origin_inbound = 0x80;

constexpr std::uint32_t phone_initialize_use_event = 2;
constexpr std::uint32_t phone_privilege_owner = 2;
constexpr std::uint32_t phone_hook_device_speaker = 2;
constexpr std::uint32_t phone_hook_mode_onhook = 1;
constexpr std::uint32_t phone_hook_mode_speaker = 4;

struct TelReply {
    std::uint32_t total_size = 0;   // set by the caller: bytes of the block
    std::uint32_t needed_size = 0;  // set by the service: bytes the whole reply takes
    std::uint32_t used_size = 0;    // set by the service: bytes it wrote
};

// A text of a reply: wchar_t characters ending in a zero, size in bytes with the
// zero; no text when size is 0.
struct TelText {
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

struct LineDevCaps {
    TelReply reply;
    TelText line_name;
    std::uint32_t max_calls = 0;
};

struct LineCallList {
    TelReply reply;
    std::uint32_t call_count = 0;
    // An array of call_count CallHandle values.
    std::uint32_t calls_size = 0;
    std::uint32_t calls_offset = 0;
};

struct LineCallStatus {
    TelReply reply;
    std::uint32_t call_state = 0;
};

struct LineCallInfo {
    TelReply reply;
    std::uint32_t media_mode = 0;
    std::uint32_t origin = 0;
    TelText caller_id;
    TelText caller_id_name;
    TelText called_id;
    TelText called_id_name;
};

class Telephony {
  public:
    virtual ~Telephony() = default;

    // Line interface. line_initialize opens a session for the application and
    // tells how many line devices there are; line_shutdown ends it with every line
    // and call handle it gave.
    [[nodiscard]] virtual TelResult line_initialize(const std::wstring& application,
                                                    LineAppHandle* app, std::uint32_t* devices) = 0;
    [[nodiscard]] virtual TelResult line_shutdown(LineAppHandle app) = 0;
    // The highest version in [low, high] that both sides speak.
    [[nodiscard]] virtual TelResult line_negotiate_api_version(LineAppHandle app,
                                                               std::uint32_t device,
                                                               std::uint32_t low,
                                                               std::uint32_t high,
                                                               std::uint32_t* version) = 0;
    [[nodiscard]] virtual TelResult line_get_dev_caps(LineAppHandle app, std::uint32_t device,
                                                      std::uint32_t version, LineDevCaps* caps) = 0;
    [[nodiscard]] virtual TelResult line_open(LineAppHandle app, std::uint32_t device,
                                              std::uint32_t version, std::uint32_t privileges,
                                              LineHandle* line) = 0;
    [[nodiscard]] virtual TelResult line_close(LineHandle line) = 0;
    // The calls of the line, oldest first.
    [[nodiscard]] virtual TelResult line_get_new_calls(LineHandle line, std::uint32_t select,
                                                       LineCallList* list) = 0;
    [[nodiscard]] virtual TelResult line_get_call_status(CallHandle call,
                                                         LineCallStatus* status) = 0;
    [[nodiscard]] virtual TelResult line_get_call_info(CallHandle call, LineCallInfo* info) = 0;

    // Phone interface. phone_initialize opens a session and tells how many phone
    // devices there are; version goes in as the highest the caller speaks and
    // comes back as the service's.
    [[nodiscard]] virtual TelResult phone_initialize(const std::wstring& application,
                                                     std::uint32_t options, PhoneAppHandle* app,
                                                     std::uint32_t* devices,
                                                     std::uint32_t* version) = 0;
    [[nodiscard]] virtual TelResult phone_shutdown(PhoneAppHandle app) = 0;
    [[nodiscard]] virtual TelResult phone_negotiate_api_version(PhoneAppHandle app,
                                                                std::uint32_t device,
                                                                std::uint32_t low,
                                                                std::uint32_t high,
                                                                std::uint32_t* version) = 0;
    [[nodiscard]] virtual TelResult phone_open(PhoneAppHandle app, std::uint32_t device,
                                               std::uint32_t version, std::uint32_t privilege,
                                               PhoneHandle* phone) = 0;
    // Switches the hook switch of the phone's hook devices to the mode.
    [[nodiscard]] virtual TelResult phone_set_hook_switch(PhoneHandle phone,
                                                          std::uint32_t hook_devices,
                                                          std::uint32_t mode) = 0;
    [[nodiscard]] virtual TelResult phone_close(PhoneHandle phone) = 0;
};

// The process's telephony backend (chosen by device.ini's [phone]), or the one a
// test installed.
Telephony& telephony();
// Hands every later telephony() to the backend instead (not owned); null goes
// back to the configured one.
void set_telephony(Telephony* backend);

// Stops what the configured backend does in the background (on a Linux phone,
// the watcher that publishes ModemManager's calls as the phone state), so that
// none of it runs while the process's statics are destroyed: a program calls
// it before it returns from main, best through a TelephonyScope. The backend
// answers calls afterwards as before, and one configured later watches
// nothing. Also run at exit, for a program that ends another way.
void stop_telephony();

// stop_telephony when it goes: a program's main holds one, so that the
// telephony's threads end before the program's statics go.
class TelephonyScope {
  public:
    TelephonyScope() = default;
    ~TelephonyScope() { stop_telephony(); }
    TelephonyScope(const TelephonyScope&) = delete;
    TelephonyScope& operator=(const TelephonyScope&) = delete;
};

// The backend that device.ini's [phone] backend names: "simulation" or
// "modemmanager" as they stand; for "auto", "modemmanager" when ModemManager's
// name has an owner on the system bus at that address (asked within
// timeout_ms), else "simulation".
std::string choose_phone_backend(const std::string& configured, const std::string& system_bus,
                                 int timeout_ms);

}  // namespace platform
