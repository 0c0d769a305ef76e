#include "platform/sound/riff_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using platform::RiffChunkHead;
using platform::RiffPadding;

// Bytes in memory; counts the seeks so that a search that loops shows.
class BytesSource : public platform::RiffSource {
  public:
    explicit BytesSource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint32_t read(void* destination, std::uint32_t n) override {
        std::uint64_t take =
            position_ >= bytes_.size() ? 0 : std::min<std::uint64_t>(n, bytes_.size() - position_);
        std::memcpy(destination, bytes_.data() + position_, take);
        position_ += take;
        return std::uint32_t(take);
    }
    bool seek(std::uint64_t position) override {
        ++seeks;
        if (fail_seeks)
            return false;
        position_ = position;
        return true;
    }
    std::uint64_t tell() override { return position_; }
    std::uint64_t size() override { return bytes_.size(); }

    int seeks = 0;
    bool fail_seeks = false;

  private:
    std::string bytes_;
    std::uint64_t position_ = 0;
};

std::string chunk(const char* id, std::uint32_t size, const std::string& body) {
    std::string s(id, 4);
    for (int i = 0; i < 4; ++i) s += char(size >> (8 * i));
    return s + body;
}

TEST(RiffWalker, FindsTheChunkBehindOthersAndStandsAtItsBody) {
    BytesSource source(chunk("LIST", 4, "abcd") + chunk("junk", 0, "") + chunk("data", 3, "xyz"));
    RiffChunkHead head;
    ASSERT_TRUE(platform::find_riff_chunk(source, "data", RiffPadding::none, &head));
    EXPECT_EQ(head.size, 3u);
    EXPECT_EQ(head.body, 28u);
    EXPECT_EQ(source.tell(), 28u);
}

TEST(RiffWalker, OddSizesArePaddedOnlyWhenAsked) {
    // A 3-byte chunk with RIFF's pad byte, then "data".
    const std::string bytes =
        chunk("LIST", 3, "abc") + std::string(1, '\0') + chunk("data", 2, "xy");
    RiffChunkHead head;
    BytesSource padded(bytes);
    EXPECT_TRUE(platform::find_riff_chunk(padded, "data", RiffPadding::word, &head));
    // Unpadded, the search reads the next head one byte early.
    BytesSource unpadded(bytes);
    EXPECT_FALSE(platform::find_riff_chunk(unpadded, "data", RiffPadding::none, &head));
}

TEST(RiffWalker, SizesThatReachPastTheEndFailAtOnce) {
    struct Case {
        const char* what;
        std::uint32_t size;
        bool data_follows;
    };
    // 0xFFFFFFF8 plus the 8 bytes of a head wraps a 32-bit position back onto the
    // same chunk, which searched for ever.
    const Case cases[] = {{"wraps to itself", 0xFFFFFFF8u, true},
                          {"largest", 0xFFFFFFFFu, true},
                          {"one past the end", 5, false}};
    for (const Case& c : cases) {
        BytesSource source(chunk("LIST", c.size, "abcd") +
                           (c.data_follows ? chunk("data", 0, "") : ""));
        RiffChunkHead head;
        EXPECT_FALSE(platform::find_riff_chunk(source, "data", RiffPadding::none, &head)) << c.what;
        EXPECT_EQ(source.seeks, 0) << c.what;
    }
    // A chunk that ends exactly at the end is skipped; then nothing follows.
    BytesSource exact(chunk("LIST", 4, "abcd"));
    RiffChunkHead head;
    EXPECT_FALSE(platform::find_riff_chunk(exact, "data", RiffPadding::none, &head));
    EXPECT_EQ(exact.seeks, 1);
}

TEST(RiffWalker, AFailedSeekEndsTheSearch) {
    BytesSource source(chunk("LIST", 4, "abcd") + chunk("data", 0, ""));
    source.fail_seeks = true;
    RiffChunkHead head;
    EXPECT_FALSE(platform::find_riff_chunk(source, "data", RiffPadding::none, &head));
}

}  // namespace
