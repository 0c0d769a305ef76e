#include "platform/device/share_rule.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/file_system.h"
#include "platform/device/host_file.h"
#include "tests/support/other_volume.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;
using platform::ERROR_SHARING_VIOLATION;
using platform::HostFile;
using platform::OpenMode;

const wchar_t* const kPath = L"\\My Documents\\rec.mp3";

// What a second handle or a file operation tries on a file that may be held.
enum class Attempt { create, open_always, read_write, read, remove, move, move_to_card };

const char* name_of(Attempt a) {
    switch (a) {
        case Attempt::create:
            return "open for writing, emptied";
        case Attempt::open_always:
            return "open for writing, kept";
        case Attempt::read_write:
            return "open for reading and writing";
        case Attempt::read:
            return "open for reading";
        case Attempt::remove:
            return "delete";
        case Attempt::move:
            return "move in the volume";
        case Attempt::move_to_card:
            return "move to another volume";
    }
    return "?";
}

const std::vector<Attempt> kAttempts = {
    Attempt::create, Attempt::open_always, Attempt::read_write,  Attempt::read,
    Attempt::remove, Attempt::move,        Attempt::move_to_card};

// Runs the attempt on kPath; true when it succeeded. A handle it opens is closed.
bool attempt(Attempt a) {
    HostFile other;
    switch (a) {
        case Attempt::create:
            return other.open(kPath, OpenMode::write_create_always);
        case Attempt::open_always:
            return other.open(kPath, OpenMode::write_open_always);
        case Attempt::read_write:
            return other.open(kPath, OpenMode::read_write_open_always);
        case Attempt::read:
            return other.open(kPath, OpenMode::read_existing);
        case Attempt::remove:
            return platform::delete_file(kPath);
        case Attempt::move:
            return platform::move_file(kPath, L"\\My Documents\\moved.mp3");
        case Attempt::move_to_card:
            return platform::move_file(kPath, L"\\Storage Card\\moved.mp3");
    }
    return false;
}

bool changes_nothing(Attempt a) {
    return a == Attempt::read;
}

class ShareRuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!card.folder().empty())
            device.write_device_ini("[card]\nfolder = " + card.folder() + "\n");
    }

    // The attempts this host can make (a move to another volume needs one).
    std::vector<Attempt> attempts() const {
        std::vector<Attempt> out;
        for (Attempt a : kAttempts)
            if (a != Attempt::move_to_card || !card.folder().empty())
                out.push_back(a);
        return out;
    }

    // A fresh recording, nothing else beside it.
    void fresh_file() {
        fs::remove(device.host("My Documents/moved.mp3"));
        if (!card.folder().empty())
            fs::remove(card.folder() + "/moved.mp3");
        test::write_host_file(path(), "recorded");
    }

    std::string path() const { return device.host("My Documents/rec.mp3"); }

    test::TempDevice device;
    test::OtherVolumeFolder card{fs::temp_directory_path().string()};
};

TEST_F(ShareRuleTest, AWriterKeepsOtherWritersDeletesAndMovesAwayButLetsReadersIn) {
    struct Holder {
        const char* name;
        bool opened;  // false: no one holds the file
        OpenMode mode;
        bool closed_before;  // the holder closes before the attempt
        bool blocks;
    };
    const std::vector<Holder> holders = {
        {"no one", false, OpenMode::read_existing, false, false},
        {"a reader", true, OpenMode::read_existing, false, false},
        {"a writer that emptied it", true, OpenMode::write_create_always, false, true},
        {"a writer that kept it", true, OpenMode::write_open_always, false, true},
        {"a reader and writer", true, OpenMode::read_write_open_always, false, true},
        {"a writer that has closed", true, OpenMode::write_create_always, true, false},
    };
    for (const Holder& h : holders) {
        for (Attempt a : attempts()) {
            SCOPED_TRACE(testing::Message() << h.name << " / " << name_of(a));
            fresh_file();
            HostFile holder;
            if (h.opened) {
                ASSERT_TRUE(holder.open(kPath, h.mode));
                if (h.mode != OpenMode::read_existing) {
                    ASSERT_EQ(holder.write("held", 4), 4);
                }
            }
            if (h.closed_before)
                holder.close();
            std::string before = test::read_host_file(path());
            bool succeeded = attempt(a);
            std::uint32_t error = platform::last_error();
            bool refused = h.blocks && !changes_nothing(a);
            EXPECT_EQ(succeeded, !refused);
            if (refused) {
                EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
                // Neither emptied, nor deleted, nor copied anywhere.
                EXPECT_EQ(test::read_host_file(path()), before);
                EXPECT_FALSE(fs::exists(device.host("My Documents/moved.mp3")));
                if (!card.folder().empty()) {
                    EXPECT_FALSE(fs::exists(card.folder() + "/moved.mp3"));
                }
                // The writer goes on writing into the file that everyone sees.
                ASSERT_EQ(holder.write("more", 4), 4);
                EXPECT_EQ(test::read_host_file(path()).substr(0, 8), "heldmore");
            }
        }
    }
}

TEST_F(ShareRuleTest, TheRuleFollowsTheFileNotItsName) {
    fresh_file();
    HostFile holder;
    ASSERT_TRUE(holder.open(kPath, OpenMode::write_open_always));
    // Another spelling of the name, and a second name of the same file.
    ASSERT_EQ(::link(path().c_str(), device.host("My Documents/alias.mp3").c_str()), 0);
    HostFile other;
    EXPECT_FALSE(other.open(L"\\MY DOCUMENTS\\REC.MP3", OpenMode::write_open_always));
    EXPECT_FALSE(other.open(L"\\My Documents\\alias.mp3", OpenMode::write_open_always));
    EXPECT_EQ(platform::last_error(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(platform::delete_file(L"\\My Documents\\alias.mp3"));
    EXPECT_EQ(platform::last_error(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(platform::move_file(kPath, L"\\My Documents\\REC.mp3")) << "not even a new case";
    EXPECT_EQ(platform::last_error(), ERROR_SHARING_VIOLATION);
    // Another file of the folder is free.
    test::write_host_file(device.host("My Documents/other.mp3"), "x");
    EXPECT_TRUE(other.open(L"\\My Documents\\other.mp3", OpenMode::write_create_always));
    other.close();
    EXPECT_TRUE(platform::delete_file(L"\\My Documents\\other.mp3"));
}

// ---- a writer in another process ----

// Waits up to 10 s for one byte from the pipe; 0 when none came.
char wait_byte(int fd) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1)
        return 0;
    char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : 0;
}

// A child process that opens kPath for writing, writes "child" and says 'r';
// on 'c' it closes the file and says 'd'; it ends when the parent's end of the
// pipe closes, unless it is killed first.
class ChildWriter {
  public:
    explicit ChildWriter(const wchar_t* path = kPath) {
        if (pipe(to_child_) != 0 || pipe(from_child_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(to_child_[1]);
            ::close(from_child_[0]);
            HostFile file;
            char said =
                file.open(path, OpenMode::write_create_always) && file.write("child", 5) == 5 ? 'r'
                                                                                              : 'f';
            if (::write(from_child_[1], &said, 1) != 1)
                _exit(1);
            char c = 0;
            while (::read(to_child_[0], &c, 1) == 1) {
                if (c != 'c')
                    continue;
                file.close();
                said = 'd';
                if (::write(from_child_[1], &said, 1) != 1)
                    _exit(1);
            }
            _exit(0);
        }
    }
    ~ChildWriter() {
        kill();
        for (int fd : {to_child_[0], to_child_[1], from_child_[0], from_child_[1]})
            if (fd >= 0)
                ::close(fd);
    }

    bool ready() { return pid_ > 0 && wait_byte(from_child_[0]) == 'r'; }
    bool close_file() {
        char c = 'c';
        return ::write(to_child_[1], &c, 1) == 1 && wait_byte(from_child_[0]) == 'd';
    }
    // Ends the child at once and waits until it is gone.
    void kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    int to_child_[2] = {-1, -1};
    int from_child_[2] = {-1, -1};
    pid_t pid_ = -1;
};

TEST_F(ShareRuleTest, AWriterInAnotherProcessHoldsTheFileUntilItClosesOrIsKilled) {
    struct Case {
        const char* name;
        bool killed;  // else the child closes the file itself
    };
    // clang-format off
    for (Case c : {Case{"closed", false},
                   Case{"killed", true}}) {
        // clang-format on
        SCOPED_TRACE(c.name);
        fresh_file();
        ChildWriter child;
        ASSERT_TRUE(child.ready());
        ASSERT_EQ(test::read_host_file(path()), "child");
        for (Attempt a : attempts()) {
            SCOPED_TRACE(name_of(a));
            EXPECT_EQ(attempt(a), changes_nothing(a));
            if (!changes_nothing(a)) {
                EXPECT_EQ(platform::last_error(), ERROR_SHARING_VIOLATION);
            }
            EXPECT_EQ(test::read_host_file(path()), "child");
        }
        if (c.killed)
            child.kill();
        else
            ASSERT_TRUE(child.close_file());
        // The lock went with the child's handle: everything works again.
        HostFile writer;
        ASSERT_TRUE(writer.open(kPath, OpenMode::write_open_always));
        writer.close();
        EXPECT_TRUE(platform::move_file(kPath, L"\\My Documents\\moved.mp3"));
        EXPECT_TRUE(platform::delete_file(L"\\My Documents\\moved.mp3"));
    }
}

}  // namespace

namespace {

// ---- the folders that hold a file being written ----

const wchar_t* const kDeepPath = L"\\My Documents\\My Tallumo\\Calls\\rec.mp3";

// Who writes the deep file while its folders are moved or deleted.
enum class Writer { none, here, closed_here, other_process };

const char* name_of(Writer w) {
    switch (w) {
        case Writer::none:
            return "no writer";
        case Writer::here:
            return "a writer of this process";
        case Writer::closed_here:
            return "a writer of this process that has closed";
        case Writer::other_process:
            return "a writer of another process";
    }
    return "?";
}

TEST_F(ShareRuleTest, TheFoldersThatHoldAFileBeingWrittenStayWhereTheyAre) {
    struct Change {
        const char* name;
        const wchar_t* folder;
        bool holds_the_file;
    };
    const std::vector<Change> changes = {
        {"its folder", L"\\My Documents\\My Tallumo\\Calls", true},
        {"the folder above", L"\\My Documents\\My Tallumo", true},
        {"the top folder", L"\\My Documents", true},
        {"a folder beside", L"\\My Documents\\My Tallumo\\Other", false},
    };
    const std::string calls = device.host("My Documents/My Tallumo/Calls");
    for (Writer w : {Writer::none, Writer::here, Writer::closed_here, Writer::other_process}) {
        for (const Change& c : changes) {
            for (bool remove : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << name_of(w) << " / " << (remove ? "delete " : "move ") << c.name);
                fs::remove_all(device.host("Moved"));
                fs::create_directories(calls);
                fs::create_directories(device.host("My Documents/My Tallumo/Other"));
                test::write_host_file(calls + "/rec.mp3", "recorded");
                HostFile here;
                std::unique_ptr<ChildWriter> child;
                if (w == Writer::here || w == Writer::closed_here) {
                    ASSERT_TRUE(here.open(kDeepPath, OpenMode::write_open_always));
                    if (w == Writer::closed_here)
                        here.close();
                } else if (w == Writer::other_process) {
                    child = std::make_unique<ChildWriter>(kDeepPath);
                    ASSERT_TRUE(child->ready());
                }
                const bool held =
                    c.holds_the_file && (w == Writer::here || w == Writer::other_process);
                if (remove) {
                    bool removed = platform::remove_directory(c.folder);
                    std::uint32_t error = platform::last_error();
                    EXPECT_FALSE(removed && c.holds_the_file);
                    if (held) {
                        EXPECT_EQ(error, ERROR_SHARING_VIOLATION);
                    } else if (c.holds_the_file) {
                        EXPECT_EQ(error, platform::ERROR_DIR_NOT_EMPTY);
                    } else {
                        EXPECT_TRUE(removed);
                    }
                } else {
                    bool moved = platform::move_file(c.folder, L"\\Moved");
                    EXPECT_EQ(moved, !held);
                    if (held) {
                        EXPECT_EQ(platform::last_error(), ERROR_SHARING_VIOLATION);
                    }
                }
                if (held) {
                    // The writer goes on at the path it was given.
                    EXPECT_TRUE(fs::exists(calls + "/rec.mp3"));
                    EXPECT_FALSE(fs::exists(device.host("Moved")));
                    if (w == Writer::here) {
                        ASSERT_EQ(here.write("more", 4), 4);
                        here.close();
                        EXPECT_EQ(test::read_host_file(calls + "/rec.mp3").substr(0, 4), "more");
                    } else {
                        ASSERT_TRUE(child->close_file());
                    }
                    // Once the file is closed, the folder moves.
                    EXPECT_TRUE(platform::move_file(c.folder, L"\\Moved"));
                }
                here.close();
                child.reset();
                fs::remove_all(device.host("My Documents/My Tallumo"));
            }
        }
    }
}

// Only what a change needs is looked at: the writers hold their folders, so a
// move asks one folder however many files lie below it.
TEST_F(ShareRuleTest, FoldersOfAWriterAreHeldAsLongAsItsFileIsOpen) {
    fs::create_directories(device.host("My Documents/My Tallumo/Calls"));
    HostFile first, second;
    ASSERT_TRUE(
        first.open(L"\\My Documents\\My Tallumo\\Calls\\a.mp3", OpenMode::write_create_always));
    ASSERT_TRUE(second.open(L"\\My Documents\\My Tallumo\\b.mp3", OpenMode::write_create_always));
    EXPECT_TRUE(platform::ShareRule::instance().is_written(device.host("My Documents")));
    first.close();
    // The second writer still holds the folders above it, not the one beside.
    EXPECT_TRUE(platform::ShareRule::instance().is_written(device.host("My Documents/My Tallumo")));
    EXPECT_FALSE(
        platform::ShareRule::instance().is_written(device.host("My Documents/My Tallumo/Calls")));
    EXPECT_TRUE(platform::move_file(L"\\My Documents\\My Tallumo\\Calls", L"\\Calls"));
    second.close();
    EXPECT_FALSE(platform::ShareRule::instance().is_written(device.host("My Documents")));
    EXPECT_TRUE(platform::move_file(L"\\My Documents", L"\\Documents"));
}

}  // namespace
