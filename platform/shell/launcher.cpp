#include "platform/shell/launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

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
    pid_t pid = 0;
    // posix_spawnp reports a program that cannot be executed as an error.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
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
