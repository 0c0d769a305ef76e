#include "core/active/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/device/device_root.h"
#include "platform/display/window_messages.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/wait.h"

extern char** environ;

namespace {

// A later start of the program (tests/programs/instance_probe.cpp) as a child
// process on a device (this process's own unless given), its standard output
// readable.
class Probe {
  public:
    explicit Probe(const std::vector<std::string>& words,
                   const std::string& device = platform::device_root()) {
        std::vector<std::string> argv{VELLOMIR_INSTANCE_PROBE};
        argv.insert(argv.end(), words.begin(), words.end());
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> variables{"VELLOMIR_DEVICE=" + device};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "VELLOMIR_DEVICE=", 16) != 0)
                variables.push_back(*e);
        std::vector<char*> envp;
        for (auto& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Probe() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    // Its exit code once it ended, -1 when it did not end in time.
    int wait_exit() {
        int status = 0;
        if (!test::eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }))
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool running() {
        int status;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }
    // Reads a line of its output.
    std::string line() {
        std::string text;
        auto deadline = test::deadline_in();
        while (!test::passed(deadline)) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            char c;
            if (read(out_, &c, 1) != 1 || c == '\n')
                break;
            text += c;
        }
        return text;
    }
    // Whether it has a file open whose name ends in suffix.
    bool has_open(const std::string& suffix) {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
            std::string target = std::filesystem::read_symlink(entry.path(), error).string();
            if (target.size() >= suffix.size() &&
                target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    }
    void kill_hard() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// This process is the running copy: its window receives what later starts
// hand over.
class SingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = platform::create_window(
            L"main", [](const platform::Message&) { return std::intptr_t{0}; });
    }
    void TearDown() override {
        server_.reset();
        os::show_running_instance_close_bracket();
        (void)platform::destroy_window(window_);
    }

    void become_running_copy() {
        ASSERT_FALSE(os::show_running_instance_open_bracket(L"", L"Vellomir"));
        server_ = os::listen_for_other_instances(L"Vellomir", window_);
        ASSERT_TRUE(server_);
        os::show_running_instance_close_bracket();
    }

    // The command lines announced to the window so far.
    std::vector<std::wstring> received() {
        std::vector<std::wstring> out;
        platform::Message m;
        while (platform::peek_message(&m, window_, platform::WM_COPYDATA, platform::WM_COPYDATA,
                                      true)) {
            std::wstring text;
            if (server_->take(&text))
                out.push_back(os::received_command_line(text));
        }
        return out;
    }

    test::RuntimeFolder folder_;
    platform::WindowId window_ = 0;
    std::unique_ptr<platform::InstanceServer> server_;
};

TEST_F(SingleInstance, LaterStartsHandTheirCommandLinesOverInOrder) {
    become_running_copy();
    EXPECT_EQ(Probe({"second", "record"}).wait_exit(), 0);
    EXPECT_EQ(Probe({"second", ""}).wait_exit(), 0);
    EXPECT_EQ(Probe({"second", "call"}).wait_exit(), 0);
    EXPECT_EQ(received(), (std::vector<std::wstring>{L"record", L"", L"call"}));
}

TEST_F(SingleInstance, WithoutARunningCopyTheStartGoesOn) {
    EXPECT_EQ(Probe({"second", "record"}).wait_exit(), 1);
}

TEST_F(SingleInstance, CopyKilledWithoutCleaningUpIsTakenOver) {
    Probe first({"first"});
    ASSERT_EQ(first.line(), "ready");
    EXPECT_EQ(Probe({"second", "record"}).wait_exit(), 0);
    first.kill_hard();  // its lock file and socket stay behind
    become_running_copy();
    EXPECT_EQ(Probe({"second", "record"}).wait_exit(), 0);
    EXPECT_EQ(received(), (std::vector<std::wstring>{L"record"}));
}

TEST_F(SingleInstance, StartDuringAnotherStartWaitsForItsWindow) {
    ASSERT_FALSE(os::show_running_instance_open_bracket(L"", L"Vellomir"));
    Probe second({"second", "record"});
    // It waits on the lock while this copy is still starting: it holds the
    // lock file open and has not ended.
    ASSERT_TRUE(test::eventually([&] { return second.has_open(".lock"); }));
    EXPECT_TRUE(second.running());
    server_ = os::listen_for_other_instances(L"Vellomir", window_);
    ASSERT_TRUE(server_);
    os::show_running_instance_close_bracket();
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_EQ(received(), (std::vector<std::wstring>{L"record"}));
}

TEST_F(SingleInstance, ProgramsOfTwoDevicesRunSideBySide) {
    become_running_copy();
    const std::string other = platform::device_root() + "/other device";
    Probe first_of_other({"first"}, other);
    EXPECT_EQ(first_of_other.line(), "ready");
    EXPECT_TRUE(first_of_other.running());
    // A start hands over to the copy of its own device only.
    EXPECT_EQ(Probe({"second", "record"}, other).wait_exit(), 0);
    EXPECT_EQ(received(), std::vector<std::wstring>{});
    EXPECT_EQ(Probe({"second", "call"}).wait_exit(), 0);
    EXPECT_EQ(received(), (std::vector<std::wstring>{L"call"}));
}

}  // namespace
