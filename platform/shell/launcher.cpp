#include "platform/shell/launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/device/device_root.h"
#include "platform/system/mutex.h"

extern char** environ;

namespace platform {
namespace {

Mutex recorder_mutex;
LaunchRecorder* recorder GUARDED_BY(recorder_mutex) = nullptr;

}  // namespace

void set_launch_recorder(LaunchRecorder* r) {
    MutexLock guard(recorder_mutex);
    recorder = r;
}

bool launch(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return false;
    {
        MutexLock guard(recorder_mutex);
        if (recorder)
            return recorder->on_launch(argv);
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The started program is one of this device's, whatever the environment
    // said when this process started.
    std::vector<std::string> variables{"VELLOMIR_DEVICE=" + device_root()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VELLOMIR_DEVICE=", 16) != 0)
            variables.emplace_back(*e);
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp reports a program that cannot be executed as an error.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0)
        return false;
    // Nobody keeps the started program; its end is collected so that it leaves
    // no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform
