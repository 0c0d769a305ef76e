#include "platform/phone/telephony.h"

#include <mutex>

#include "platform/phone/telephony_simulation.h"

namespace platform {
namespace {

std::mutex backend_mutex;
Telephony* installed = nullptr;

}  // namespace

Telephony& telephony() {
    {
        std::lock_guard<std::mutex> guard(backend_mutex);
        if (installed)
            return *installed;
    }
    // [phone] backend = simulation is the only backend so far.
    static TelephonySimulation* simulation = new TelephonySimulation();  // used until exit
    return *simulation;
}

void set_telephony(Telephony* backend) {
    std::lock_guard<std::mutex> guard(backend_mutex);
    installed = backend;
}

}  // namespace platform
