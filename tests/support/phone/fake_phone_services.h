#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/modem_calls.h"
#include "platform/system/mutex.h"

namespace platform {

// Stand-ins for ModemManager and callaudiod, for tests and trials on a bus of
// their own (private_bus.h): the names, objects, properties and signals of
// theirs that the phone layer reads, served from a thread of its own. Every
// change is made on that thread and has been made (its signals sent) when the
// call returns.
class FakePhoneServices {
  public:
    struct Options {
        bool modem_manager = true;  // own ModemManager's name and serve its objects
        bool call_audio = true;     // own callaudiod's name and serve its object
        int modems = 1;             // voice modems of the object manager
    };

    FakePhoneServices();
    ~FakePhoneServices();
    FakePhoneServices(const FakePhoneServices&) = delete;
    FakePhoneServices& operator=(const FakePhoneServices&) = delete;

    // Connects to the buses (they may be one) and owns the names; false, said
    // on standard error, when that fails.
    [[nodiscard]] bool start(const std::string& system_bus, const std::string& session_bus,
                             Options options);
    void stop();

    // A call of the modem (by index) appears, with CallAdded and the changed
    // "Calls"; its object path, or empty when there is no such modem.
    std::string add_call(ModemCallState state, ModemCallDirection direction,
                         const std::string& number, int modem = 0);
    // The call changes state, with StateChanged and PropertiesChanged.
    [[nodiscard]] bool set_call_state(const std::string& path, ModemCallState state);
    // The call goes, with CallDeleted and the changed "Calls".
    [[nodiscard]] bool remove_call(const std::string& path);
    // The modem's signal quality changes, with PropertiesChanged of its Modem
    // interface, as ModemManager tells it many times a minute.
    [[nodiscard]] bool signal_quality_changed(std::uint32_t quality, int modem = 0);
    // While silent, no method call is answered (they are answered with an
    // error at stop).
    void set_silent(bool silent);
    // EnableSpeaker answers false and leaves the speaker as it is.
    void set_speaker_fails(bool fails);
    // callaudiod's SpeakerState, and how often EnableSpeaker was called.
    std::uint32_t speaker_state();
    int enable_speaker_calls();

    struct State;

  private:
    // Runs the change on the service's thread and waits for it.
    [[nodiscard]] bool run(std::function<void(State&)> change);
    void serve();

    std::unique_ptr<State> state_;  // the service's thread's own
    std::thread thread_;

    Mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void(State&)>> queue_ GUARDED_BY(mutex_);
    std::uint64_t queued_ GUARDED_BY(mutex_) = 0;
    std::uint64_t done_ GUARDED_BY(mutex_) = 0;
    bool ready_ GUARDED_BY(mutex_) = false;
    bool failed_ GUARDED_BY(mutex_) = false;
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::string system_bus_ GUARDED_BY(mutex_);
    std::string session_bus_ GUARDED_BY(mutex_);
    Options options_ GUARDED_BY(mutex_);
};

}  // namespace platform
