#pragma once

#include <string>
#include <vector>

namespace platform {

// A service the bus starts when a call names it (D-Bus activation): the name it
// owns and the program, by its full path, with its arguments (no blanks or
// quotes in them). The program finds the bus in $DBUS_STARTER_ADDRESS.
struct BusService {
    std::string name;
    std::vector<std::string> argv;
};

// A message bus of its own, for tests and trials: a dbus-daemon started with a
// configuration written into a fresh folder, listening on a socket there and
// letting every local peer own any name. It never touches the machine's buses.
class PrivateBus {
  public:
    PrivateBus() = default;
    ~PrivateBus() { stop(); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon and waits (at most timeout_ms) for its address; false,
    // with the reason on standard error, when dbus-daemon is missing or fails.
    // The services are those it may start on demand.
    [[nodiscard]] bool start(int timeout_ms = 5000, const std::vector<BusService>& services = {});
    // Ends the daemon and removes its folder.
    void stop();

    // The bus's address, empty while it does not run.
    const std::string& address() const { return address_; }

  private:
    std::string folder_;
    std::vector<std::string> services_;  // the names of its service files
    std::string address_;
    int pid_ = -1;
};

}  // namespace platform
