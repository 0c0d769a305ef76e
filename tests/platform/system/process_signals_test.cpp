#include "platform/system/process_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/support/temp_device.h"

namespace {

// A child process with a file-size limit of 100 bytes writes 200: it exits 0
// when the write came back short with EFBIG, 1 when it came back otherwise.
int limited_write_status(const std::string& path, bool ignore) {
    pid_t pid = fork();
    if (pid == 0) {
        if (ignore)
            platform::ignore_file_size_signal();
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string bytes(200, 'x');
        ssize_t first = ::write(fd, bytes.data(), bytes.size());
        ssize_t second = ::write(fd, bytes.data(), bytes.size());
        int error = errno;
        _exit(first == 100 && second == -1 && error == EFBIG ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(IgnoreFileSizeSignal, AWritePastTheLimitFailsInsteadOfKillingTheProcess) {
    test::TempDevice device;
    int status = limited_write_status(device.host("limited.bin"), true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Without it the host ends the process: what the call is there for.
    status = limited_write_status(device.host("killed.bin"), false);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

}  // namespace
