#include "audio/graph/node.h"

#include <gtest/gtest.h>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/filter.h"
#include "tests/support/audio_nodes.h"

namespace {

using test::SinkNode;
using test::SourceNode;

AudioChunk chunk_of(u32 bytes) {
    return AudioChunk(SharedBuffer(bytes), AudioFormat{1, 16, 8000});
}

TEST(Graph, ConnectKeepsBothSidesOfOneLink) {
    SourceNode<AudioChunk> p, q;
    SinkNode<AudioChunk> c1, c2;
    struct Step {
        const char* what;
        SourceNode<AudioChunk>* from;
        SinkNode<AudioChunk>* to;
        Producer<AudioChunk>* c1_producer;
        Producer<AudioChunk>* c2_producer;
        Consumer<AudioChunk>* p_consumer;
        Consumer<AudioChunk>* q_consumer;
    };
    const Step steps[] = {
        {"p to c1", &p, &c1, &p, nullptr, &c1, nullptr},
        {"p to c2 unlinks c1", &p, &c2, nullptr, &p, &c2, nullptr},
        {"p to c2 again", &p, &c2, nullptr, &p, &c2, nullptr},
        {"q takes over c2", &q, &c2, nullptr, &q, &c2, &c2},
        // p's old link is cleared on p's side only: c2 stays fed by q.
        {"p to null", &p, nullptr, nullptr, &q, nullptr, &c2},
        {"q to null", &q, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"q to null again", &q, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Step& s : steps) {
        connect<AudioChunk>(s.from, s.to);
        EXPECT_EQ(c1.producer(), s.c1_producer) << s.what;
        EXPECT_EQ(c2.producer(), s.c2_producer) << s.what;
        EXPECT_EQ(p.consumer(), s.p_consumer) << s.what;
        EXPECT_EQ(q.consumer(), s.q_consumer) << s.what;
    }
}

TEST(Graph, PushReachesOnlyTheLinkedConsumer) {
    SourceNode<AudioChunk> p;
    SinkNode<AudioChunk> c1, c2;
    push<AudioChunk>(&p, chunk_of(2));  // nothing linked: nothing happens
    connect<AudioChunk>(&p, &c1);
    push<AudioChunk>(&p, chunk_of(4));
    connect<AudioChunk>(&p, &c2);
    push<AudioChunk>(&p, chunk_of(6));
    connect<AudioChunk>(&p, nullptr);
    push<AudioChunk>(&p, chunk_of(8));
    ASSERT_EQ(c1.chunks.size(), 1u);
    EXPECT_EQ(c1.chunks[0].data.size(), 4u);
    ASSERT_EQ(c2.chunks.size(), 1u);
    EXPECT_EQ(c2.chunks[0].data.size(), 6u);
}

TEST(Graph, PushSharesTheBytes) {
    SourceNode<AudioChunk> p;
    SinkNode<AudioChunk> c;
    connect<AudioChunk>(&p, &c);
    AudioChunk chunk = chunk_of(64);
    push<AudioChunk>(&p, chunk);
    ASSERT_EQ(c.chunks.size(), 1u);
    EXPECT_EQ(c.chunks[0].data.bytes(), chunk.data.bytes());
}

TEST(Graph, PullWithoutProducerGivesTheEmptyChunk) {
    SinkNode<AudioChunk> audio;
    AudioChunk a = chunk_of(10);
    pull<AudioChunk>(&audio, a, 100);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.format(), (AudioFormat{0, 0, 0}));

    SinkNode<AdpcmChunk> adpcm;
    AdpcmChunk b;
    b.data = SharedBuffer(4);
    b.block_align = 256;
    pull<AdpcmChunk>(&adpcm, b, 1);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.block_align, 0);

    SinkNode<Mp3Chunk> mp3;
    Mp3Chunk m;
    m.data = SharedBuffer(4);
    m.length = 4;
    pull<Mp3Chunk>(&mp3, m, 1);
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.length, 0);
}

TEST(Graph, PullAsksTheProducer) {
    SourceNode<AudioChunk> p;
    SinkNode<AudioChunk> c;
    connect<AudioChunk>(&p, &c);
    p.add(chunk_of(12));
    AudioChunk out;
    pull<AudioChunk>(&c, out, 77);
    EXPECT_EQ(out.data.size(), 12u);
    EXPECT_EQ(p.asked, std::vector<s32>{77});
}

// Halves every chunk and counts what it did.
class Halver : public Filter<AudioChunk> {
  public:
    void transform(AudioChunk& out, const AudioChunk& in) override {
        ++calls;
        out = in;
        out.data = SharedBuffer(in.data, 0, in.data.size() / 2);
    }
    int calls = 0;
};

TEST(Filter, PushesAndPullsThroughTransform) {
    SourceNode<AudioChunk> source;
    Halver filter;
    SinkNode<AudioChunk> sink;
    connect<AudioChunk>(&source, &filter);
    connect<AudioChunk>(&filter, &sink);

    source.add(chunk_of(40));
    source.push_all();
    ASSERT_EQ(sink.chunks.size(), 1u);
    EXPECT_EQ(sink.chunks[0].data.size(), 20u);

    source.add(chunk_of(16));
    AudioChunk out;
    pull<AudioChunk>(&sink, out, 8);
    EXPECT_EQ(out.data.size(), 8u);
    EXPECT_EQ(source.asked, std::vector<s32>{8});
    EXPECT_EQ(filter.calls, 2);
}

}  // namespace
