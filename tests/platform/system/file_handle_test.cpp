#include "platform/system/file_handle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace {

using platform::FileHandle;

bool is_open_descriptor(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

int open_null() {
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    return fd;
}

TEST(FileHandleTest, ClosesWhatItOwnsExactlyOnce) {
    int fd = open_null();
    {
        FileHandle handle(fd);
        EXPECT_TRUE(handle.is_open());
        EXPECT_EQ(handle.get(), fd);
    }
    EXPECT_FALSE(is_open_descriptor(fd));

    // Moved: only the new owner closes it.
    fd = open_null();
    FileHandle first(fd);
    FileHandle second(std::move(first));
    EXPECT_FALSE(first.is_open());
    FileHandle third;
    third = std::move(second);
    EXPECT_FALSE(second.is_open());
    EXPECT_TRUE(is_open_descriptor(fd));

    // Reset closes the old descriptor and holds the new one.
    int next = open_null();
    third.reset(next);
    EXPECT_FALSE(is_open_descriptor(fd));
    EXPECT_EQ(third.get(), next);
    // Resetting to the same descriptor keeps it open.
    third.reset(next);
    EXPECT_TRUE(is_open_descriptor(next));

    // Released: the caller owns it again.
    int released = third.release();
    EXPECT_EQ(released, next);
    EXPECT_FALSE(third.is_open());
    EXPECT_TRUE(is_open_descriptor(released));
    close(released);
}

TEST(FileHandleTest, AFailedOpenHoldsNothing) {
    FileHandle handle(open("/nonexistent/file", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(handle.is_open());
    EXPECT_EQ(handle.get(), -1);
}

}  // namespace
