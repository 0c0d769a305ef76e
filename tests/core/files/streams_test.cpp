#include "core/files/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A stream that hands out at most `step` bytes a call, as a pipe or a
// buffered source may.
class Trickle : public InputStream {
  public:
    Trickle(std::string bytes, u32 step) : bytes_(std::move(bytes)), step_(step) {}
    u32 read(void* destination, u32 n) override {
        ++calls;
        const u32 take = std::min<u32>({n, step_, u32(bytes_.size() - at_)});
        std::memcpy(destination, bytes_.data() + at_, take);
        at_ += take;
        return take;
    }
    u32 skip(u32) override { return 0; }
    bool is_open() override { return true; }
    int calls = 0;

  private:
    std::string bytes_;
    u32 step_;
    u32 at_ = 0;
};

TEST(ReadFull, GathersShortReadsUntilTheCountOrTheEnd) {
    struct Case {
        const char* name;
        u32 step;
        u32 wanted;
        u32 got;
    };
    // clang-format off
    const Case cases[] = {
        {"one read",                10, 10, 10},
        {"reads of three bytes",    3,  10, 10},
        {"less than the stream",    3,  7,  7},
        {"more than the stream",    4,  16, 10},
        {"nothing wanted",          3,  0,  0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trickle in("0123456789", c.step);
        std::string out(16, '.');
        EXPECT_EQ(read_full(in, out.data(), c.wanted), c.got);
        EXPECT_EQ(out.substr(0, c.got), std::string("0123456789").substr(0, c.got));
        EXPECT_EQ(out.substr(c.got), std::string(16 - c.got, '.')) << "nothing written beyond";
    }
}

}  // namespace
