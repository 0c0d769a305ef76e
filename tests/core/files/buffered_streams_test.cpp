#include "core/files/buffered_streams.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/memory_stream.h"

namespace {

std::string digits(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

TEST(BufferedReader, ReadsInWholeBuffersAndStopsAtTheEnd) {
    struct Case {
        size_t source;
        std::vector<u32> asks;
        std::vector<u32> got;
        std::vector<u32> source_reads;  // every refill asks for the whole buffer
    };
    // clang-format off
    const std::vector<Case> cases = {
        {10, {3, 3}, {3, 3}, {4, 4}},
        {10, {25}, {10}, {4, 4, 4, 4}},
        {10, {0}, {0}, {}},
        {8, {4, 4, 1}, {4, 4, 0}, {4, 4, 4}},
        {0, {5}, {0}, {4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        test::MemoryStream source(digits(c.source));
        BufferedReader reader(&source, 4);
        std::string out;
        for (size_t i = 0; i < c.asks.size(); ++i) {
            std::string chunk(c.asks[i], '\0');
            EXPECT_EQ(reader.read(chunk.data(), c.asks[i]), c.got[i]) << i;
            out += chunk.substr(0, c.got[i]);
        }
        EXPECT_EQ(out, digits(c.source).substr(0, out.size()));
        EXPECT_EQ(source.reads, c.source_reads) << c.source;
    }
}

TEST(BufferedReader, SkipHandsWholeBuffersToTheSource) {
    test::MemoryStream source(digits(20));
    BufferedReader reader(&source, 4);
    // Two buffer sizes with an empty buffer: both go to the source's skip, and
    // the next buffer is read ahead.
    EXPECT_EQ(reader.skip(8), 8u);
    EXPECT_EQ(source.skips, std::vector<u32>{8});
    EXPECT_EQ(source.reads, std::vector<u32>{4});
    char c = 0;
    ASSERT_EQ(reader.read(&c, 1), 1u);
    EXPECT_EQ(c, '8');
    // Three left in the buffer, then one whole buffer skipped and one byte read.
    EXPECT_EQ(reader.skip(8), 8u);
    EXPECT_EQ(source.skips, (std::vector<u32>{8, 4}));
    ASSERT_EQ(reader.read(&c, 1), 1u);
    EXPECT_EQ(c, '7');                      // position 17
    EXPECT_EQ(reader.skip(100), 2u + 96u);  // past the end: the source skipped 96
}

TEST(BufferedWriter, CollectsWritesIntoWholeBuffers) {
    test::MemoryStream sink;
    {
        BufferedWriter writer(&sink, 4);
        EXPECT_EQ(writer.write("ab", 0), 0u);
        EXPECT_EQ(writer.write("abc", 3), 3u);
        EXPECT_TRUE(sink.writes.empty());
        EXPECT_EQ(writer.write("defghij", 7), 7u);
        EXPECT_EQ(sink.writes, (std::vector<u32>{4, 4}));
        EXPECT_EQ(sink.bytes, "abcdefgh");
        EXPECT_EQ(writer.write("k", 1), 1u);
    }
    // The destructor hands on the three waiting bytes in one write.
    EXPECT_EQ(sink.writes, (std::vector<u32>{4, 4, 3}));
    EXPECT_EQ(sink.bytes, "abcdefghijk");
}

TEST(BufferedWriter, DestroyedWithTenBytesWaitingWritesThem) {
    test::MemoryStream sink;
    { EXPECT_EQ(BufferedWriter(&sink, 64).write("0123456789", 10), 10u); }
    EXPECT_EQ(sink.bytes, "0123456789");
}

TEST(BufferedWriter, FlushReportsAFailingSink) {
    test::MemoryStream sink;
    sink.write_room = 6;
    BufferedWriter writer(&sink, 4);
    EXPECT_EQ(writer.write("abcd", 4), 4u);
    EXPECT_EQ(writer.write("efg", 3), 3u);
    EXPECT_FALSE(writer.flush());  // the sink took "ef" only
    EXPECT_EQ(sink.bytes, "abcdef");
    EXPECT_EQ(writer.write("hij", 3), 0u);  // the buffer fills and cannot be handed on
    sink.write_room = -1;
    EXPECT_TRUE(writer.flush());  // what waited is written once, in order
    EXPECT_EQ(sink.bytes, "abcdefghij");
    EXPECT_TRUE(writer.flush());  // nothing waiting
}

TEST(BufferedWriter, FlushLoopsOverPartialWrites) {
    struct Trickle : test::MemoryStream {
        u32 write(const void* source, u32 n) override {
            return MemoryStream::write(source, n < 2 ? n : 2);
        }
    } sink;
    BufferedWriter writer(&sink, 16);
    EXPECT_EQ(writer.write("abcdefg", 7), 7u);
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(sink.bytes, "abcdefg");
    EXPECT_EQ(sink.writes.size(), 4u);
}

TEST(BufferedStreams, AZeroBufferSizeStillWorks) {
    test::MemoryStream source("xyz");
    BufferedReader reader(&source, 0);
    char out[3];
    EXPECT_EQ(reader.read(out, 3), 3u);
    test::MemoryStream sink;
    BufferedWriter writer(&sink, 0);
    EXPECT_EQ(writer.write("abc", 3), 3u);
    EXPECT_EQ(sink.bytes, "abc");
}

}  // namespace
