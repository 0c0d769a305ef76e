#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/phone_state_publisher.h"
#include "platform/system/mutex.h"

namespace platform {

// Where a Linux phone's services are found, and how long any one of their
// answers may take.
struct ModemSettings {
    std::string system_bus;   // ModemManager's bus; empty: system_bus_address()
    std::string session_bus;  // callaudiod's bus; empty: session_bus_address()
    int timeout_ms = 1000;
};

// Follows ModemManager's calls and publishes them as the phone state
// (phone_state_publisher.h), so that the program registered for a talking call
// starts when a call becomes active, as on the handheld. It listens to the
// signals of ModemManager that tell of calls (calls added and deleted, a
// call's state changing, modems coming and going) and to the name changing
// hands, and reads the calls afresh after each burst of them; the many other
// signals ModemManager sends (signal quality and the like) are not listened
// to. Without a bus or without
// ModemManager it publishes a phone with no call, says so once on standard
// error, and tries the bus again every two seconds.
class ModemWatcher {
  public:
    explicit ModemWatcher(ModemSettings settings);
    ~ModemWatcher();
    ModemWatcher(const ModemWatcher&) = delete;
    ModemWatcher& operator=(const ModemWatcher&) = delete;

    // Starts following on a thread of its own; stop (or the destructor) ends it.
    void start();
    void stop();

    // How many times the state was published (a change, or the first reading),
    // and how many registered programs that started.
    int publications();
    int programs_started();
    // How many times the calls were read.
    int readings();

  private:
    struct Loop;
    void run();
    void refresh();
    bool stopping();

    ModemSettings settings_;
    std::unique_ptr<Loop> loop_;  // only the watcher's thread uses it, once started
    std::thread thread_;

    Mutex mutex_;
    bool stopping_ GUARDED_BY(mutex_) = false;
    int publications_ GUARDED_BY(mutex_) = 0;
    int started_ GUARDED_BY(mutex_) = 0;
    int readings_ GUARDED_BY(mutex_) = 0;
};

}  // namespace platform
