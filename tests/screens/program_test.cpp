// The program as its user and the phone start it: the built program installed
// into a temporary device, started as a process of its own on SDL's dummy
// video driver, with the phone simulation driven by its command.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/id3/id3_tag.h"
#include "platform/instance/instance_channel.h"
#include "platform/text/utf8.h"
#include "tests/support/memory_stream.h"
#include "tests/support/run_on_device.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_device.h"
#include "tests/support/wait.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Time for a start of the program, a splash and a recording on a busy machine.
constexpr double kProgramSeconds = 30.0;

// A program started by argument vector that this test waits for, with a
// deadline, or ends when it goes. Its output goes to a file.
class Child {
  public:
    Child(const std::vector<std::string>& argv, const std::string& output) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0 && !code_) {
            kill(pid_, SIGKILL);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit code (-1 for a signal), or nothing when it still runs at the
    // deadline.
    std::optional<int> wait(double seconds = kProgramSeconds) {
        if (code_ || pid_ <= 0)
            return code_;
        const auto deadline = test::deadline_in(seconds);
        test::wait_until(
            [&] {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) != pid_)
                    return false;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            },
            deadline);
        return code_;
    }
    bool running() {
        if (code_)
            return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> code_;
};

// A device with the program installed by its installer, the sound devices
// silent, and the log switched on.
class ProgramTest : public ::testing::Test {
  protected:
    ProgramTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::write_host_file(device_.host("device.ini"), "[audio]\nbackend = null\n");
        EXPECT_EQ(test::run_on_device(device_.root(), {VELLOMIR_INSTALL_PROGRAM}), 0);
        program_ = device_.host("Program Files/Vellomir/Vellomir.exe");
        EXPECT_TRUE(fs::exists(program_));
    }

    // The installed program with these arguments.
    std::unique_ptr<Child> start(const std::vector<std::string>& args) {
        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), args.begin(), args.end());
        setenv("VELLOMIR_DEVICE", device_.root().c_str(), 1);
        auto child = std::make_unique<Child>(argv, device_.host("output.txt"));
        EXPECT_TRUE(child->started());
        return child;
    }
    // The phone's command; a program it starts for a call writes into the
    // same file and is not waited for.
    std::optional<int> phone(const std::vector<std::string>& args) {
        std::vector<std::string> argv{VELLOMIR_PHONE_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        setenv("VELLOMIR_DEVICE", device_.root().c_str(), 1);
        Child command(argv, device_.host("phone.txt"));
        return command.wait();
    }
    // Whether a copy of the program listens for later starts.
    bool listening() { return fs::exists(platform::instance_socket_path("TrevaskClass_Vellomir")); }
    void set_registry(const std::string& text) {
        test::write_host_file(device_.host("registry.txt"), text);
    }
    bool registry_holds(const std::string& what) {
        return test::read_host_file(device_.host("registry.txt")).find(what) != std::string::npos;
    }
    // The files of a folder of the recordings.
    std::vector<fs::path> recordings(const std::string& folder) {
        std::vector<fs::path> found;
        std::error_code ignored;
        for (const auto& e :
             fs::directory_iterator(device_.host("My Documents/My Tallumo/" + folder), ignored))
            if (e.is_regular_file())
                found.push_back(e.path());
        return found;
    }
    std::string output() { return test::read_host_file(device_.host("output.txt")); }

    // Its own device first: the program's device is the later one.
    test::RuntimeFolder runtime_;
    test::TempDevice device_;
    std::string program_;
};

TEST_F(ProgramTest, AStartThatCannotGoOnEndsWithAFailure) {
    const struct {
        const char* name;
        std::vector<std::string> removed;
    } rows[] = {
        {"no language", {"english.lng", "german.lng"}},
        {"no main skin", {"skins/bin/default.skin"}},
        {"no splash", {"skins/bin/splash.skin"}},
    };
    const fs::path folder = device_.host("Program Files/Vellomir");
    const fs::path saved = device_.host("saved");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string& file : row.removed) {
            fs::create_directories((saved / file).parent_path());
            fs::rename(folder / file, saved / file);
        }
        auto program = start({"record"});
        EXPECT_EQ(program->wait(), std::optional<int>(1));
        for (const std::string& file : row.removed) fs::rename(saved / file, folder / file);
    }
    const std::string said = output();
    EXPECT_NE(said.find("Vellomir: No languages, please reinstall"), std::string::npos) << said;
    EXPECT_NE(said.find("Vellomir: No skins found, please reinstall"), std::string::npos) << said;
    // The recording the command line started was stopped before the end: no
    // file is left half written.
    for (const fs::path& file : recordings("")) EXPECT_GT(fs::file_size(file), 0u) << file;
}

TEST_F(ProgramTest, AMainScreenWithoutAChildItBindsEndsWithAFailure) {
    const fs::path skin = device_.host("Program Files/Vellomir/skins/bin/default.skin");
    std::string bytes = test::read_host_file(skin.string());
    // The id the main screen binds its record button by, spelled otherwise.
    const std::u16string id = u"btnRecord", other = u"btnRecorX";
    const std::string from(reinterpret_cast<const char*>(id.data()), id.size() * 2);
    const std::string to(reinterpret_cast<const char*>(other.data()), other.size() * 2);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, to.size(), to);
    test::write_host_file(skin.string(), bytes);
    auto program = start({});
    EXPECT_EQ(program->wait(), std::optional<int>(1));
    EXPECT_NE(output().find("Vellomir: No skins found, please reinstall"), std::string::npos)
        << output();
}

TEST_F(ProgramTest, ACallIsRecordedUnderTheCallersNameAndAProgramStartedForItQuits) {
    // Automatic call recording on: the running program records a call that
    // comes in and is answered, into "Incoming", named after the caller.
    set_registry("[HKEY_CURRENT_USER\\Software\\DORV\\Vellomir]\n\"AutoRecord\"=dword:00000001\n");
    auto program = start({});
    // The settings read after the splash register the call notification.
    ASSERT_TRUE(test::wait_until([&] { return registry_holds("Vellomir.Call"); },
                                 test::deadline_in(kProgramSeconds)))
        << output();
    ASSERT_EQ(*phone({"incoming", "+49301234", "Anna Berg"}), 0);
    ASSERT_EQ(*phone({"answer"}), 0);
    ASSERT_TRUE(test::wait_until([&] { return !recordings("Incoming").empty(); },
                                 test::deadline_in(kProgramSeconds)));
    ASSERT_EQ(*phone({"hangup"}), 0);
    // The program goes on after a call it was not started for.
    const std::vector<fs::path> files = recordings("Incoming");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("Anna Berg ", 0), 0u) << files[0];
    EXPECT_EQ(files[0].extension(), ".mp3");
    ASSERT_TRUE(test::wait_until(
        [&] {
            test::MemoryStream in(test::read_host_file(files[0].string()));
            ID3v2Tag tag;
            return tag.read(in) > 0 && tag.text("TPE1") == L"Anna Berg";
        },
        test::deadline_in(kProgramSeconds)));
    EXPECT_TRUE(program->running());

    // With the program gone, the call notification starts it for the next
    // call: it records, and ends with the call.
    // (Killed, it leaves its channel's socket, which the next copy takes over.)
    program.reset();
    ASSERT_EQ(*phone({"incoming", "555", "Bob"}), 0);
    ASSERT_EQ(*phone({"answer"}), 0);
    ASSERT_TRUE(test::wait_until([&] { return recordings("Incoming").size() == 2; },
                                 test::deadline_in(kProgramSeconds)))
        << test::read_host_file(device_.host("phone.txt"));
    EXPECT_TRUE(listening());
    ASSERT_EQ(*phone({"hangup"}), 0);
    // It closes its instance channel only when it ends cleanly.
    EXPECT_TRUE(test::wait_until([&] { return !listening(); }, test::deadline_in(kProgramSeconds)));
}

TEST_F(ProgramTest, AProgramStartedForACallEndsWithIt) {
    ASSERT_EQ(*phone({"incoming", "555", "Bob"}), 0);
    ASSERT_EQ(*phone({"answer"}), 0);
    auto for_call = start({"call"});
    ASSERT_TRUE(test::wait_until([&] { return recordings("Incoming").size() == 1; },
                                 test::deadline_in(kProgramSeconds)))
        << output();
    EXPECT_TRUE(for_call->running());
    ASSERT_EQ(*phone({"hangup"}), 0);
    EXPECT_EQ(for_call->wait(), std::optional<int>(0)) << output();
}

TEST_F(ProgramTest, AProgramStartedForACallThatIsAlreadyOverEnds) {
    auto for_call = start({"call"});
    EXPECT_EQ(for_call->wait(), std::optional<int>(0)) << output();
    EXPECT_TRUE(recordings("").empty());
}

TEST_F(ProgramTest, ALaterStartHandsItsCommandLineOverAndEnds) {
    auto program = start({});
    ASSERT_TRUE(test::wait_until([&] { return listening(); }, test::deadline_in(kProgramSeconds)));
    auto later = start({"record"});
    EXPECT_EQ(later->wait(), std::optional<int>(0));
    // The running program records.
    EXPECT_TRUE(test::wait_until([&] { return !recordings("").empty(); },
                                 test::deadline_in(kProgramSeconds)));
    EXPECT_TRUE(program->running());
}

TEST_F(ProgramTest, StartsThatHandOverLeaveTheRunningCopysLog) {
    set_registry("[HKEY_CURRENT_USER\\Software\\DORV]\n\"Log\"=dword:00000001\n");
    std::vector<std::unique_ptr<Child>> copies;
    for (int i = 0; i < 4; ++i) copies.push_back(start({}));
    // One runs on; the others hand over and end.
    ASSERT_TRUE(test::wait_until(
        [&] {
            int ended = 0;
            for (auto& copy : copies) ended += copy->running() ? 0 : 1;
            return ended == 3 && listening();
        },
        test::deadline_in(kProgramSeconds)))
        << output();
    for (auto& copy : copies) {
        if (!copy->running()) {
            EXPECT_EQ(copy->wait(), std::optional<int>(0));
        }
    }
    const std::string bytes = test::read_host_file(device_.host("Temp/Vellomir.exe.txt"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::string text;  // the ASCII of the UTF-16LE lines
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
    // The running copy's start is in its log, from its first line on.
    for (const char* line : {"WinMain:", "Starter:"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from:\n" << text;
}

}  // namespace
