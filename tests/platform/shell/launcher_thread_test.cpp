#include "platform/shell/launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/launch_log.h"
#include "tests/support/temp_device.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;

bool appears_within_seconds(const std::string& path, int seconds) {
    return test::eventually([&] { return fs::exists(path); }, seconds);
}

TEST(Launcher, ArgumentsReachTheProgramAsTheyStand) {
    test::TempDevice device;
    fs::create_directories(device.root());
    // Quotes, semicolons, blanks and shell words mean nothing without a shell.
    std::string name = device.host("a \"b\"; touch x $(id) `id` *");
    ASSERT_TRUE(platform::launch({"touch", name}));
    EXPECT_TRUE(appears_within_seconds(name, 30));
    EXPECT_FALSE(fs::exists(device.host("x")));
    EXPECT_EQ(std::distance(fs::directory_iterator(device.root()), fs::directory_iterator()), 1);
}

TEST(Launcher, AProgramThatCannotStartIsAFailure) {
    EXPECT_FALSE(platform::launch({}));
    EXPECT_FALSE(platform::launch({""}));
    EXPECT_FALSE(platform::launch({"vellomir-no-such-program-here"}));
    EXPECT_FALSE(platform::launch({"/nonexistent/folder/program"}));
}

TEST(Launcher, ARecorderTakesTheLaunches) {
    test::LaunchLog log;
    EXPECT_TRUE(platform::launch({"vellomir-no-such-program-here", "x y"}));
    log.starts = false;
    EXPECT_FALSE(platform::launch({"b"}));
    EXPECT_EQ(log.launches(), (std::vector<std::vector<std::string>>{
                                  {"vellomir-no-such-program-here", "x y"}, {"b"}}));
}

}  // namespace
