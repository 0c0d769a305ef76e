#include "platform/device/host_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;

TEST(HostFolders, MakesEveryMissingLevelAndAcceptsOnesThatExist) {
    test::TempDevice device;
    const std::string deep = device.host("a/b/c");
    EXPECT_TRUE(platform::make_folders(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(platform::make_folders(deep));
    EXPECT_TRUE(platform::make_folders(device.host("a/b/d/")));
    EXPECT_TRUE(fs::is_directory(device.host("a/b/d")));
}

TEST(HostFolders, FileInTheWayFails) {
    test::TempDevice device;
    test::write_host_file(device.host("a/file"), "x");
    EXPECT_FALSE(platform::make_folders(device.host("a/file/b")));
    EXPECT_FALSE(fs::exists(device.host("a/file/b")));
}

}  // namespace
