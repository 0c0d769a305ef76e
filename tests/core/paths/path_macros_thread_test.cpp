#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/paths/path_macros.h"
#include "core/system/platform_facts.h"

namespace {

// The program values and the platform answer are filled once by whichever
// thread comes first; the log reaches them from audio threads too.
TEST(OneTimeValues, FirstUsesFromManyThreadsAgree) {
    std::vector<std::wstring> names(8);
    std::vector<int> smartphone(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < names.size(); ++i) {
        threads.emplace_back([&, i] {
            names[i] = os::expand_path(L"%app_name%.txt");
            smartphone[i] = os::is_smartphone();
        });
    }
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], L"Vellomir.exe.txt");
        EXPECT_EQ(smartphone[i], smartphone[0]);
    }
}

}  // namespace
