#include "tests/support/dbus/private_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

extern char** environ;

namespace platform {
namespace {

const char* const kConfig =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:path=@SOCKET@</listen>\n"
    "  <servicedir>@SERVICES@</servicedir>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

void remove_folder(const std::string& folder, const std::vector<std::string>& services) {
    if (folder.empty())
        return;
    for (const std::string& name : services)
        ::unlink((folder + "/services/" + name + ".service").c_str());
    ::rmdir((folder + "/services").c_str());
    ::unlink((folder + "/bus.conf").c_str());
    ::unlink((folder + "/socket").c_str());
    ::rmdir(folder.c_str());
}

}  // namespace

bool PrivateBus::start(int timeout_ms, const std::vector<BusService>& services) {
    stop();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vellomir-bus-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        std::perror("private bus: mkdtemp");
        return false;
    }
    folder_ = name.data();
    std::string config = kConfig;
    config.replace(config.find("@SOCKET@"), 8, folder_ + "/socket");
    config.replace(config.find("@SERVICES@"), 10, folder_ + "/services");
    if (::mkdir((folder_ + "/services").c_str(), 0700) != 0) {
        std::perror("private bus: mkdir");
        stop();
        return false;
    }
    for (const BusService& service : services) {
        services_.push_back(service.name);
        std::ofstream out(folder_ + "/services/" + service.name + ".service");
        out << "[D-BUS Service]\nName=" << service.name << "\nExec=";
        for (size_t i = 0; i < service.argv.size(); ++i) out << (i ? " " : "") << service.argv[i];
        out << "\n";
        if (!out) {
            std::fprintf(stderr, "private bus: cannot write the service %s\n",
                         service.name.c_str());
            stop();
            return false;
        }
    }
    {
        std::ofstream out(folder_ + "/bus.conf");
        out << config;
        if (!out) {
            std::fprintf(stderr, "private bus: cannot write its configuration\n");
            stop();
            return false;
        }
    }
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        std::perror("private bus: pipe");
        stop();
        return false;
    }
    // The daemon writes its address to its standard output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Its complaints (a file limit root may not raise) are no failure of ours.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string config_arg = "--config-file=" + folder_ + "/bus.conf";
    std::vector<char*> argv = {
        const_cast<char*>("dbus-daemon"),       const_cast<char*>("--nofork"),
        const_cast<char*>("--nopidfile"),       config_arg.data(),
        const_cast<char*>("--print-address=1"), nullptr};
    pid_t pid = -1;
    int spawned = ::posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "private bus: cannot start dbus-daemon (error %d)\n", spawned);
        ::close(pipe_fds[0]);
        stop();
        return false;
    }
    pid_ = pid;
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        struct pollfd watch = {pipe_fds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&watch, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[256];
        ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipe_fds[0]);
    size_t end = line.find('\n');
    if (end == std::string::npos || end == 0) {
        std::fprintf(stderr, "private bus: dbus-daemon told no address\n");
        stop();
        return false;
    }
    address_ = line.substr(0, end);
    return true;
}

void PrivateBus::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    address_.clear();
    remove_folder(folder_, services_);
    folder_.clear();
    services_.clear();
}

}  // namespace platform
