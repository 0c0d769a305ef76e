// A program that uses a Linux phone's telephony and ends as the recorder does,
// for the test that ends it while the calls change:
//   telephony_exit_probe DEVICE SYSTEM_BUS SESSION_BUS
// The device's device.ini chooses ModemManager. It waits until the watcher has
// published the phone state once, then returns from main: 0, or 2 when nothing
// was published within ten seconds.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/phone/simulated_phone.h"
#include "platform/phone/telephony.h"
#include "platform/registry/registry_store.h"

int main(int argc, char** argv) {
    if (argc != 4)
        return 64;
    setenv("VELLOMIR_DEVICE", argv[1], 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", argv[2], 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", argv[3], 1);
    // As the recorder's main holds it.
    platform::TelephonyScope scope;
    platform::RegistryStore& registry = platform::RegistryStore::instance();
    const platform::RegistryRoot machine = platform::RegistryRoot::local_machine;
    (void)registry.delete_value(machine, platform::phone_state_key, L"Status");
    platform::telephony();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    platform::RegistryValue value;
    while (!registry.get_value(machine, platform::phone_state_key, L"Status", &value)) {
        if (std::chrono::steady_clock::now() > deadline)
            return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
