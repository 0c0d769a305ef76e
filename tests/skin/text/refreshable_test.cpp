#include "skin/text/refreshable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Recorder : Refreshable {
    Recorder(std::string* log, char name) : log(log), name(name) {}
    void refresh() override { *log += name; }
    std::string* log;
    char name;
};

TEST(Refreshable, RefreshAllReachesLiveObjectsInTheOrderTheyWereMade) {
    std::string log;
    refresh_all();  // an empty list does nothing
    auto a = std::make_unique<Recorder>(&log, 'a');
    auto b = std::make_unique<Recorder>(&log, 'b');
    auto c = std::make_unique<Recorder>(&log, 'c');
    refresh_all();
    EXPECT_EQ(log, "abc");
    b.reset();
    refresh_all();
    EXPECT_EQ(log, "abcac") << "a destroyed object is not called";
}

}  // namespace
