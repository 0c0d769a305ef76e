#include "platform/registry/registry_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/temp_device.h"

namespace {

using platform::RegistryFile;
using platform::RegistryFileLock;

class RegistryFileTest : public ::testing::Test {
  protected:
    RegistryFileTest() { file.reset(device.root()); }

    std::string read_back() {
        std::string bytes;
        std::vector<std::string> problems;
        EXPECT_TRUE(file.read(&bytes, &problems));
        EXPECT_TRUE(problems.empty());
        return bytes;
    }

    test::TempDevice device;
    RegistryFile file;
};

TEST_F(RegistryFileTest, WritesReadsAndSeesAReplacement) {
    std::string bytes = "stale";
    std::vector<std::string> problems;
    EXPECT_FALSE(file.read(&bytes, &problems));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(file.unchanged());  // none then, none now
    EXPECT_TRUE(file.flush());

    ASSERT_TRUE(file.write("first"));
    EXPECT_TRUE(file.unchanged());
    EXPECT_EQ(test::read_host_file(file.path()), "first");
    EXPECT_EQ(access((file.path() + ".tmp").c_str(), F_OK), -1);
    EXPECT_TRUE(file.flush());

    // Another writer's file of the same size is still another file.
    RegistryFile other;
    other.reset(device.root());
    ASSERT_TRUE(other.write("secnd"));
    EXPECT_FALSE(file.unchanged());
    EXPECT_EQ(read_back(), "secnd");
    EXPECT_TRUE(file.unchanged());

    // Removed: the next look sees it.
    ASSERT_EQ(unlink(file.path().c_str()), 0);
    EXPECT_FALSE(file.unchanged());
}

TEST_F(RegistryFileTest, AFailedWriteKeepsTheVersionHeld) {
    ASSERT_TRUE(file.write("kept"));
    ASSERT_EQ(mkdir((file.path() + ".tmp").c_str(), 0755), 0);
    EXPECT_FALSE(file.write("lost"));
    EXPECT_TRUE(file.unchanged());
    EXPECT_EQ(test::read_host_file(file.path()), "kept");
}

TEST_F(RegistryFileTest, AFileBeyond64MiBIsNotRead) {
    test::write_host_file(file.path(), "");
    ASSERT_EQ(truncate(file.path().c_str(), 64 * 1024 * 1024 + 1), 0);
    std::string bytes = "stale";
    std::vector<std::string> problems;
    EXPECT_TRUE(file.read(&bytes, &problems));
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "registry.txt: the file is larger than 64 MiB; not read");
}

TEST_F(RegistryFileTest, KeepsACopyOfABadFile) {
    test::write_host_file(file.path(), "[broken\n");
    EXPECT_TRUE(file.keep_bad_copy());
    EXPECT_EQ(test::read_host_file(file.path() + ".bad"), "[broken\n");
}

// The lock is held against other processes and made with its folders.
TEST(RegistryFileLockTest, ExcludesOtherProcesses) {
    test::TempDevice device;
    const std::string folder = device.root() + "/not/yet";
    auto try_lock = [&]() {
        pid_t pid = fork();
        if (pid == 0) {
            int fd = open((folder + "/registry.lock").c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                _exit(2);
            _exit(flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno == EWOULDBLOCK ? 1 : 3);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        RegistryFileLock lock(folder);
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(try_lock(), 1);
    }
    EXPECT_EQ(try_lock(), 0);
}

}  // namespace
