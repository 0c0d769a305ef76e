#include "core/files/folder_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/active/active_scheduler.h"
#include "core/active/application.h"
#include "platform/messages/message_queue.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace {

namespace fs = std::filesystem;

class Listener : public FolderScannerListener {
  public:
    std::vector<std::wstring> files;
    int finished = 0;
    std::function<void(FolderScanner&, const std::wstring&)> on_each;
    void on_file(FolderScanner& scanner, const std::wstring& path) override {
        files.push_back(path);
        if (on_each)
            on_each(scanner, path);
    }
    void on_finished(FolderScanner&) override { ++finished; }
};

class Scanner : public ::testing::Test {
  protected:
    Scanner() { clock_.set_ticks(5000); }
    // Runs the loop one millisecond at a time; the number of ticks until the
    // scan finished (or the limit).
    int run(int limit = 1000) {
        for (int tick = 1; tick <= limit; ++tick) {
            clock_.advance(1);
            platform::pump_messages();
            if (listener_.finished)
                return tick;
        }
        return limit;
    }
    test::TempDevice device_;
    test::TestClock clock_;
    os::Application app_{L"Test"};
    Listener listener_;
    FolderScanner scanner_{&listener_};
};

TEST_F(Scanner, EmptyFolderFinishesWithoutFiles) {
    fs::create_directories(device_.host("My Documents/Empty"));
    scanner_.start(L"\\My Documents\\Empty", true);
    EXPECT_LT(run(), 10);
    EXPECT_TRUE(listener_.files.empty());
    EXPECT_EQ(listener_.finished, 1);
    run(50);
    EXPECT_EQ(listener_.finished, 1);
}

TEST_F(Scanner, NestedTreeIsScannedBreadthFirstOneEntryPerTick) {
    for (const char* file : {"R/a.mp3", "R/z/deep/d.mp3", "R/m/b.mp3", "R/m/.hidden", "R/z/c.mp3"})
        test::write_host_file(device_.host(file), "x");
    scanner_.start(L"\\R", true);
    clock_.advance(1);
    platform::pump_messages();
    EXPECT_EQ(listener_.files, std::vector<std::wstring>{L"\\R\\a.mp3"});
    run();
    EXPECT_EQ(listener_.files,
              (std::vector<std::wstring>{L"\\R\\a.mp3", L"\\R\\m\\.hidden", L"\\R\\m\\b.mp3",
                                         L"\\R\\z\\c.mp3", L"\\R\\z\\deep\\d.mp3"}));
    EXPECT_EQ(listener_.finished, 1);
}

TEST_F(Scanner, NotRecursiveAndMissingFolders) {
    test::write_host_file(device_.host("R/a.mp3"), "x");
    test::write_host_file(device_.host("R/sub/b.mp3"), "x");
    scanner_.start(L"\\Missing", false);
    scanner_.start(L"\\R", false);
    run();
    EXPECT_EQ(listener_.files, std::vector<std::wstring>{L"\\R\\a.mp3"});
    EXPECT_EQ(listener_.finished, 1);
}

TEST_F(Scanner, StartDuringAScanDropsTheRestOfTheCurrentFolder) {
    for (const char* file : {"A/1.mp3", "A/2.mp3", "A/3.mp3", "B/x.mp3"})
        test::write_host_file(device_.host(file), "x");
    listener_.on_each = [](FolderScanner& scanner, const std::wstring& path) {
        if (path == L"\\A\\1.mp3")
            scanner.start(L"\\B", false);
    };
    scanner_.start(L"\\A", false);
    run();
    EXPECT_EQ(listener_.files, (std::vector<std::wstring>{L"\\A\\1.mp3", L"\\B\\x.mp3"}));
    EXPECT_EQ(listener_.finished, 1);
}

TEST_F(Scanner, DestroyedMidScanLeavesNoActiveTimer) {
    test::write_host_file(device_.host("A/1.mp3"), "x");
    {
        FolderScanner short_lived(&listener_);
        short_lived.start(L"\\A", true);
        clock_.advance(1);
        platform::pump_messages();
    }
    EXPECT_EQ(app_.scheduler().active_count(), 0);
}

}  // namespace
