#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry_store.h"
#include "tests/support/temp_device.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

RegistryValue number(std::uint32_t n) {
    RegistryValue v;
    v.type = platform::registry_type_dword;
    for (int i = 0; i < 4; ++i) v.data += static_cast<char>((n >> (8 * i)) & 0xFF);
    return v;
}

// Writers, readers of the log switch and a poller at once: every write stays and
// the watch counts every change it saw, never more than were made.
TEST(RegistryStoreThreadTest, WritersReadersAndAPoller) {
    test::TempDevice device;
    RegistryStore& store = RegistryStore::instance();
    ASSERT_TRUE(store.set_value(RegistryRoot::current_user, L"Software\\DORV", L"Log", number(0)));
    std::atomic<int> seen{0};
    int id = store.watch(RegistryRoot::current_user, L"Software\\DORV", L"Log", [&] { ++seen; });
    constexpr int kWriters = 4;
    constexpr int kValues = 25;
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&store, w] {
            for (int i = 0; i < kValues; ++i) {
                std::wstring name = L"w" + std::to_wstring(w) + L"_" + std::to_wstring(i);
                EXPECT_TRUE(
                    store.set_value(RegistryRoot::current_user, L"Threads", name, number(i)));
                if (w == 0) {
                    EXPECT_TRUE(store.set_value(RegistryRoot::current_user, L"Software\\DORV",
                                                L"Log", number(i % 2)));
                }
            }
        });
    }
    std::thread reader([&] {
        while (!done) {
            RegistryValue v;
            EXPECT_TRUE(store.get_value(RegistryRoot::current_user, L"Software\\DORV", L"Log", &v));
        }
    });
    std::thread poller([&] {
        while (!done) store.poll();
    });
    for (auto& t : threads) t.join();
    done = true;
    reader.join();
    poller.join();
    store.poll();
    // Log went 0,1,0,1,...: each write of a new value is a change.
    EXPECT_EQ(seen.load(), kValues - 1);
    RegistryStore fresh;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kValues; ++i) {
            std::wstring name = L"w" + std::to_wstring(w) + L"_" + std::to_wstring(i);
            RegistryValue v;
            ASSERT_TRUE(fresh.get_value(RegistryRoot::current_user, L"Threads", name, &v));
            EXPECT_EQ(v, number(static_cast<std::uint32_t>(i)));
        }
    store.unwatch(id);
}

}  // namespace
