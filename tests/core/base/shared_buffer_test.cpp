#include "core/base/shared_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SharedBuffer from(const std::string& text) {
    return SharedBuffer(static_cast<u32>(text.size()), text.data());
}
std::string text_of(const SharedBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.bytes()), b.size());
}

TEST(SharedBuffer, DefaultIsEmptyAndWritableWithoutCopy) {
    SharedBuffer b;
    EXPECT_EQ(b.size(), 0u);
    EXPECT_NE(b.data(), nullptr);
    EXPECT_EQ(b.use_count(), 1);
}

TEST(SharedBuffer, CopyOnWriteCopiesExactlyTheView) {
    SharedBuffer whole = from("abcdefgh");
    SharedBuffer middle(whole, 2, 3);
    EXPECT_EQ(whole.use_count(), 2);
    u8* p = middle.data();
    p[0] = 'X';
    EXPECT_EQ(text_of(middle), "Xde");
    EXPECT_EQ(text_of(whole), "abcdefgh");
    EXPECT_EQ(whole.use_count(), 1);
    EXPECT_EQ(middle.use_count(), 1);
}

TEST(SharedBuffer, UnsharedSubRangeWritesInPlaceAtItsOwnOffset) {
    SharedBuffer middle;
    {
        SharedBuffer whole = from("abcdefgh");
        middle = SharedBuffer(whole, 4, 2);
    }
    const u8* before = middle.bytes();
    EXPECT_EQ(middle.data(), before);
    EXPECT_EQ(*middle.data(), 'e');
}

TEST(SharedBuffer, SubRangesAddOffsetsAndAreClampedToTheirSource) {
    struct Case {
        u32 offset, size;
        std::string expected;
    };
    SharedBuffer whole = from("0123456789");
    SharedBuffer inner(whole, 2, 6);  // "234567"
    // clang-format off
    const Case cases[] = {
        {1, 2, "34"},
        {0, 6, "234567"},
        {4, 100, "67"},
        {6, 1, ""},
        {50, 5, ""},
        {0xFFFFFFFFu, 0xFFFFFFFFu, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(SharedBuffer(inner, c.offset, c.size)), c.expected)
            << c.offset << "+" << c.size;
    }
}

TEST(SharedBuffer, CopyFromFitsTheRoomAndStopsAtTheEnd) {
    struct Case {
        u32 pos;
        std::string source;
        u32 copied;
        std::string result;
    };
    // clang-format off
    const Case cases[] = {
        {0, "xy", 2, "xycdef"},
        {4, "xyz", 2, "abcdxy"},
        {6, "xyz", 0, "abcdef"},
        {100, "xyz", 0, "abcdef"},
        {2, "", 0, "abcdef"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SharedBuffer target = from("abcdef");
        SharedBuffer other = target;  // shared: the copy must not show the writes
        EXPECT_EQ(target.copy_from(c.pos, from(c.source)), c.copied);
        EXPECT_EQ(text_of(target), c.result);
        EXPECT_EQ(text_of(other), "abcdef");
    }
}

TEST(SharedBuffer, CopyFromItselfAndFill) {
    SharedBuffer b = from("abcd");
    EXPECT_EQ(b.copy_from(2, b), 2u);
    EXPECT_EQ(text_of(b), "abab");
    b.fill('z');
    EXPECT_EQ(text_of(b), "zzzz");
}

TEST(SharedBuffer, AssignmentKeepsCountsRight) {
    SharedBuffer a = from("abc");
    a = a;
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(text_of(a), "abc");
    SharedBuffer b(a, 1, 1);
    b = a;  // another view of the same array
    EXPECT_EQ(a.use_count(), 2);
    b = SharedBuffer();
    EXPECT_EQ(a.use_count(), 1);
}

TEST(SharedBuffer, ReleaseDetachesSoDestructionFreesNothingTwice) {
    SharedBuffer a = from("abc");
    SharedBuffer b = a;
    b.release();
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(a.use_count(), 1);
    b.release();  // a second release counts nothing
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(text_of(a), "abc");
}

}  // namespace
