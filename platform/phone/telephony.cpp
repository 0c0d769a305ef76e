#include "platform/phone/telephony.h"

#include "platform/phone/telephony_simulation.h"
#include "platform/system/mutex.h"

namespace platform {
namespace {

Mutex backend_mutex;
Telephony* installed GUARDED_BY(backend_mutex) = nullptr;

}  // namespace

Telephony& telephony() {
    {
        MutexLock guard(backend_mutex);
        if (installed)
            return *installed;
    }
    // [phone] backend = simulation is the only backend so far.
    static TelephonySimulation* simulation = new TelephonySimulation();  // used until exit
    return *simulation;
}

void set_telephony(Telephony* backend) {
    MutexLock guard(backend_mutex);
    installed = backend;
}

}  // namespace platform
