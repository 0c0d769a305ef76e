#include "core/log/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "core/registry/registry.h"
#include "core/text/text.h"
#include "tests/support/log_switch.h"

namespace {

// Four threads log while a fifth switches the log on and off: no line is lost
// into a freed stream, and the file of the last switch-on holds whole lines.
TEST(LogThreads, LoggingWhileTheSwitchFlips) {
    test::TempDevice device;
    test::LogSwitch log_switch(device);
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 150; ++i) {
                std::wstring line;
                line << "writer " << t << " line " << i << "\n";
                os::log() << line;
                if (i % 50 == 0)
                    os::log().flush();
            }
        });
    }
    std::thread flipper([&done] {
        // At least a few flips, also when the writers finish first.
        for (unsigned i = 0; !done.load() || i < 20; ++i) {
            EXPECT_TRUE(
                os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", i % 2 ? 0u : 1u));
            os::log();
            std::this_thread::yield();
        }
        EXPECT_TRUE(os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", 1));
    });
    for (auto& w : writers) w.join();
    done = true;
    flipper.join();

    os::log() << "last\n";
    EXPECT_TRUE(os::is_log_enabled());
    std::string bytes = log_switch.bytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::wistringstream lines(log_switch.text());
    std::wstring line, previous;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(line == L"last" || line.rfind(L"writer ", 0) == 0);
        previous = line;
    }
    EXPECT_EQ(previous, L"last");
}

}  // namespace
