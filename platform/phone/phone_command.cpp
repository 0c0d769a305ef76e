#include "platform/phone/phone_command.h"

#include <pthread.h>
#include <signal.h>

#include "platform/phone/modem_watcher.h"

#include "platform/phone/simulated_phone.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

const char* const kUsage =
    "usage: vellomir-phone incoming NUMBER [NAME]\n"
    "       vellomir-phone dial NUMBER [NAME]\n"
    "       vellomir-phone answer | hangup | reset | status\n"
    "       vellomir-phone watch\n";

// Follows ModemManager until the process is asked to end.
int watch_modems(std::ostream& out) {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    // Blocked before the watcher's thread starts, so that it inherits the mask
    // and the signals wait for sigwait below.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    ModemWatcher watcher{ModemSettings()};
    watcher.start();
    out << "watching ModemManager's calls\n" << std::flush;
    int signal_number = 0;
    sigwait(&ending, &signal_number);
    watcher.stop();
    out << "published the phone state " << watcher.publications() << " times, started "
        << watcher.programs_started() << " registered programs\n";
    return 0;
}

}  // namespace

int run_phone_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    if (command == "watch") {
        if (args.size() != 1) {
            err << kUsage;
            return 2;
        }
        return watch_modems(out);
    }
    SimulatedPhone phone;
    bool done = true;
    if (command == "incoming" || command == "dial") {
        if (args.size() < 2 || args.size() > 3 || args[1].empty()) {
            err << kUsage;
            return 2;
        }
        std::wstring number = from_utf8(args[1]);
        std::wstring name = args.size() == 3 ? from_utf8(args[2]) : std::wstring();
        done =
            (command == "incoming" ? phone.incoming(number, name) : phone.dial(number, name)) != 0;
    } else if (command == "answer" || command == "hangup" || command == "reset" ||
               command == "status") {
        if (args.size() != 1) {
            err << kUsage;
            return 2;
        }
        if (command == "answer")
            done = phone.answer();
        else if (command == "hangup")
            done = phone.hang_up();
        else if (command == "reset")
            phone.reset();
    } else {
        err << "vellomir-phone: unknown command \"" << command << "\"\n" << kUsage;
        return 2;
    }
    if (!done)
        err << "vellomir-phone: "
            << (command == "answer" || command == "hangup"
                    ? "there is no call to " + command
                    : std::string("the registry could not be written"))
            << "\n";
    if (phone.programs_started() > 0)
        out << "started " << phone.programs_started() << " registered program"
            << (phone.programs_started() == 1 ? "" : "s") << "\n";
    out << to_utf8(phone.status_line()) << "\n";
    return done ? 0 : 1;
}

}  // namespace platform
