#include <gtest/gtest.h>

#include "audio/graph/block_decoder.h"
#include "audio/graph/block_filter.h"
#include "tests/support/audio_nodes.h"

namespace {

using test::SinkNode;
using test::SourceNode;

const AudioFormat kMono8{1, 8, 8000};

AudioChunk bytes_chunk(const std::vector<u8>& bytes, AudioFormat format = kMono8) {
    return AudioChunk(SharedBuffer(u32(bytes.size()), bytes.data()), format);
}

// A coder of 4-byte blocks of 8-bit mono: a block codes to its bytes reversed.
class FakeEncoder : public BlockFilter<GsmChunk> {
  public:
    void make_block(AudioChunk& out, const AudioChunk& first) override {
        if (first.bits != 8 || first.channels != 1) {
            out = AudioChunk();
            return;
        }
        out = AudioChunk(SharedBuffer(4), first.format());
    }
    void encode_block(GsmChunk& out, const AudioChunk& block) override {
        const u8* b = block.data.bytes();
        const u8 reversed[4] = {b[3], b[2], b[1], b[0]};
        out.data = SharedBuffer(4, reversed);
    }
};

TEST(BlockFilter, GathersBytesIntoWholeBlocks) {
    struct Case {
        const char* what;
        std::vector<std::vector<u8>> chunks;
        std::vector<u8> coded;
    };
    // clang-format off
    const Case cases[] = {
        {"3, 5 and 2 bytes", {{1, 2, 3}, {4, 5, 6, 7, 8}, {9, 10}}, {4, 3, 2, 1, 8, 7, 6, 5}},
        {"a block in one chunk", {{1, 2, 3, 4}}, {4, 3, 2, 1}},
        {"three blocks in one chunk", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9}},
        {"byte by byte", {{1}, {2}, {3}, {4}, {5}}, {4, 3, 2, 1}},
        {"too little for a block", {{1, 2, 3}}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        FakeEncoder encoder;
        SinkNode<GsmChunk> sink;
        connect<GsmChunk>(&encoder, &sink);
        for (const auto& bytes : c.chunks) encoder.on_data(bytes_chunk(bytes));
        EXPECT_EQ(test::joined_bytes(sink.chunks), c.coded) << c.what;
        for (const GsmChunk& coded : sink.chunks) EXPECT_EQ(coded.data.size(), 4u) << c.what;
    }
}

TEST(BlockFilter, DropsChunksOfAnotherFormat) {
    FakeEncoder encoder;
    SinkNode<GsmChunk> sink;
    connect<GsmChunk>(&encoder, &sink);
    encoder.on_data(bytes_chunk({1, 2, 3}));
    encoder.on_data(bytes_chunk({50, 51, 52}, AudioFormat{1, 8, 11025}));  // another rate
    encoder.on_data(bytes_chunk({60, 61}, AudioFormat{2, 8, 8000}));       // stereo
    encoder.on_data(AudioChunk());                                         // empty
    encoder.on_data(bytes_chunk({4, 5}));
    // The partly gathered block survived the dropped chunks.
    EXPECT_EQ(test::joined_bytes(sink.chunks), (std::vector<u8>{4, 3, 2, 1}));
}

TEST(BlockFilter, DropsWhatTheEncoderCannotCode) {
    FakeEncoder encoder;
    SinkNode<GsmChunk> sink;
    connect<GsmChunk>(&encoder, &sink);
    encoder.on_data(bytes_chunk({1, 2, 3, 4, 5, 6, 7, 8}, AudioFormat{1, 16, 8000}));
    EXPECT_TRUE(sink.chunks.empty());
    // A codable chunk later still starts a block.
    encoder.on_data(bytes_chunk({1, 2, 3, 4}));
    EXPECT_EQ(test::joined_bytes(sink.chunks), (std::vector<u8>{4, 3, 2, 1}));
}

TEST(BlockFilter, ProducerSideHandsOutNothing) {
    FakeEncoder encoder;
    SourceNode<AudioChunk> source;
    connect<AudioChunk>(&source, &encoder);
    source.add(bytes_chunk({1, 2, 3, 4}));
    GsmChunk out;
    out.data = SharedBuffer(3);
    encoder.get_data(out, 100);
    EXPECT_TRUE(out.empty());
}

// Decodes each 4-byte block to four 16-bit samples (mono 8000 Hz) of the byte
// values; a chunk of another size than a whole number of blocks gives nothing.
class FakeDecoder : public BlockDecoder<GsmChunk> {
  public:
    void decode_block(AudioChunk& out, const GsmChunk& in) override {
        ++decoded;
        if (in.data.size() == 0 || in.data.size() % 4 != 0) {
            out = AudioChunk();
            return;
        }
        std::vector<s16> samples(in.data.bytes(), in.data.bytes() + in.data.size());
        out = test::pcm16(samples, 8000);
    }
    s32 input_amount(s32 max_frames) override { return (max_frames + 3) / 4; }
    int decoded = 0;
};

GsmChunk coded(const std::vector<u8>& bytes) {
    GsmChunk chunk;
    chunk.data = SharedBuffer(u32(bytes.size()), bytes.data());
    return chunk;
}

TEST(BlockDecoder, HandsOutPendingSamplesInRequestedAmounts) {
    SourceNode<GsmChunk> reader;
    FakeDecoder decoder;
    connect<GsmChunk>(&reader, &decoder);
    reader.add(coded({1, 2, 3, 4, 5, 6, 7, 8}));
    reader.add(coded({9, 9, 9}));  // does not decode: the next pull follows
    reader.add(coded({10, 11, 12, 13}));

    struct Step {
        s32 max_frames;
        std::vector<s16> samples;
        size_t pulls_so_far;
    };
    // clang-format off
    const Step steps[] = {
        {3, {1, 2, 3}, 1},
        {2, {4, 5}, 1},      // from what is pending: no pull
        {10, {6, 7, 8}, 1},  // the rest of the block, not more
        {2, {10, 11}, 3},    // the bad chunk was skipped
        {8, {12, 13}, 3},
        {4, {}, 4},          // end of the stream
        {4, {}, 5},          // and it stays there
    };
    // clang-format on
    for (const Step& s : steps) {
        AudioChunk out;
        decoder.get_data(out, s.max_frames);
        EXPECT_EQ(test::samples16(out), s.samples) << "asked for " << s.max_frames;
        EXPECT_EQ(reader.asked.size(), s.pulls_so_far) << "asked for " << s.max_frames;
        if (!s.samples.empty()) {
            EXPECT_EQ(out.format(), (AudioFormat{1, 16, 8000}));
        }
    }
    EXPECT_EQ(reader.asked, (std::vector<s32>{1, 1, 1, 1, 1}));
}

TEST(BlockDecoder, AsksUpstreamInItsOwnUnit) {
    SourceNode<GsmChunk> reader;
    FakeDecoder decoder;
    connect<GsmChunk>(&reader, &decoder);
    reader.add(coded({1, 2, 3, 4}));
    AudioChunk out;
    decoder.get_data(out, 9);
    EXPECT_EQ(reader.asked, std::vector<s32>{3});
}

TEST(BlockDecoder, ResetDropsWhatIsPending) {
    SourceNode<GsmChunk> reader;
    FakeDecoder decoder;
    connect<GsmChunk>(&reader, &decoder);
    reader.add(coded({1, 2, 3, 4, 5, 6, 7, 8}));
    reader.add(coded({20, 21, 22, 23}));
    AudioChunk out;
    decoder.get_data(out, 2);
    decoder.reset();
    // The samples after the jump come next, none of those decoded before it.
    decoder.get_data(out, 8);
    EXPECT_EQ(test::samples16(out), (std::vector<s16>{20, 21, 22, 23}));
}

TEST(BlockDecoder, WithoutProducerGivesTheEmptyChunk) {
    FakeDecoder decoder;
    AudioChunk out = test::pcm16({1, 2}, 8000);
    decoder.get_data(out, 10);
    EXPECT_TRUE(out.empty());
}

TEST(BlockDecoder, PushedBlocksAreDecodedAndPushedOn) {
    FakeDecoder decoder;
    SinkNode<AudioChunk> sink;
    connect<AudioChunk>(&decoder, &sink);
    decoder.on_data(coded({1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(sink.chunks.size(), 1u);
    EXPECT_EQ(test::samples16(sink.chunks[0]), (std::vector<s16>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
