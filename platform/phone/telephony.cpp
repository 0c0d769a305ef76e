#include "platform/phone/telephony.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dbus/bus_connection.h"
#include "platform/device/device_config.h"
#include "platform/phone/modem_calls.h"
#include "platform/phone/telephony_modem.h"
#include "platform/phone/telephony_simulation.h"
#include "platform/system/mutex.h"

namespace platform {
namespace {

Mutex backend_mutex;
Telephony* installed GUARDED_BY(backend_mutex) = nullptr;
// The configured backend of a Linux phone, whose watcher stop_telephony ends.
TelephonyModem* configured_modem GUARDED_BY(backend_mutex) = nullptr;
bool stopped GUARDED_BY(backend_mutex) = false;

void stop_at_exit() {
    stop_telephony();
}

}  // namespace

Telephony& telephony() {
    {
        MutexLock guard(backend_mutex);
        if (installed)
            return *installed;
    }
    // Chosen once: the backend serves the process until it exits (its
    // background work ends earlier, at stop_telephony).
    static Telephony* configured = [] {
        std::string choice =
            choose_phone_backend(device_config()->phone_backend, system_bus_address(), 1000);
        if (choice != "modemmanager")
            return static_cast<Telephony*>(new TelephonySimulation());
        MutexLock guard(backend_mutex);
        configured_modem = new TelephonyModem(ModemSettings(), !stopped);
        // A safety net only: statics made after this point are gone by the
        // time it runs, hence the orderly stop_telephony of main.
        std::atexit(stop_at_exit);
        return static_cast<Telephony*>(configured_modem);
    }();
    return *configured;
}

void stop_telephony() {
    MutexLock guard(backend_mutex);
    stopped = true;
    if (configured_modem)
        configured_modem->stop_watching();
}

std::string choose_phone_backend(const std::string& configured, const std::string& system_bus,
                                 int timeout_ms) {
    if (configured != "auto")
        return configured == "modemmanager" ? configured : "simulation";
    std::string error;
    std::unique_ptr<BusConnection> bus = BusConnection::connect(system_bus, timeout_ms, &error);
    bool found = bus && bus->has_owner(modem_manager_name, &error);
    if (!found)
        std::fprintf(stderr, "phone: no ModemManager (%s): the phone is simulated\n",
                     bus ? "not on the system bus" : error.c_str());
    return found ? "modemmanager" : "simulation";
}

void set_telephony(Telephony* backend) {
    MutexLock guard(backend_mutex);
    installed = backend;
}

}  // namespace platform
