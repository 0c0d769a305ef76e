// callaudiod as the session bus starts it on demand, for the tests of
// activation: the fake call-audio service on the bus of $DBUS_STARTER_ADDRESS,
// served until that bus goes away.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/dbus/bus_connection.h"
#include "tests/support/phone/fake_phone_services.h"

int main() {
    const char* address = std::getenv("DBUS_STARTER_ADDRESS");
    if (!address || !*address)
        return 64;
    platform::FakePhoneServices services;
    platform::FakePhoneServices::Options options;
    options.modem_manager = false;
    if (!services.start(std::string(), address, options))
        return 1;
    std::string error;
    std::unique_ptr<platform::BusConnection> bus =
        platform::BusConnection::connect(address, 5000, &error);
    while (bus && bus->is_open()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
