#include "audio/mp3/encoder_mp3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/audio_nodes.h"

namespace {

// Stands in for LAME: counts the frames it is given, keeps their samples and
// answers each call with a few recognisable bytes.
class FakeLame : public LameCalls {
  public:
    struct Call {
        std::vector<s16> left, right;
        int samples = 0;
        int out_size = 0;
    };

    lame_global_struct* create(s32 rate, s32 channels, s32 kbps) override {
        created.push_back({rate, channels, kbps});
        if (fail_create)
            return nullptr;
        return reinterpret_cast<lame_global_struct*>(&handle);
    }
    int frame_size(lame_global_struct*) override { return frame_samples; }
    int encode(lame_global_struct*, const s16* left, const s16* right, int samples, u8* out,
               int out_size) override {
        Call call;
        call.left.assign(left, left + samples);
        call.right.assign(right, right + samples);
        call.samples = samples;
        call.out_size = out_size;
        calls.push_back(call);
        int index = int(calls.size());
        if (index == fail_at)
            return -1;
        for (int i = 0; i < encode_bytes; ++i) out[i] = u8(index);
        return encode_bytes;
    }
    int flush(lame_global_struct*, u8* out, int out_size) override {
        ++flushes;
        flush_size = out_size;
        for (int i = 0; i < 7; ++i) out[i] = 0xF0;
        return 7;
    }
    void close(lame_global_struct*) override { ++closes; }

    struct Created {
        s32 rate, channels, kbps;
    };
    int handle = 0;
    int frame_samples = 576;
    int encode_bytes = 10;
    int fail_at = 0;
    bool fail_create = false;
    std::vector<Created> created;
    std::vector<Call> calls;
    int flushes = 0;
    int flush_size = 0;
    int closes = 0;
};

AudioChunk bytes_chunk(u32 size, s32 channels, s32 bits, s32 rate) {
    SharedBuffer data(size);
    for (u32 i = 0; i < size; ++i) data.data()[i] = u8(i * 7);
    return AudioChunk(data, AudioFormat{channels, bits, rate});
}

struct Chain {
    explicit Chain(FakeLame& lame, s32 bit_rate = 64000) : encoder(bit_rate, &lame) {
        connect<Mp3Chunk>(&encoder, &sink);
    }
    ~Chain() {
        encoder.finish();
        connect<Mp3Chunk>(&encoder, nullptr);
    }
    EncoderMP3 encoder;
    test::SinkNode<Mp3Chunk> sink;
};

TEST(EncoderMP3, CutsChunksIntoWholeFramesAndCodesTheRestAtTheFinish) {
    struct Case {
        const char* name;
        s32 channels, bits;
        int frame_samples;
        std::vector<u32> chunks;
        std::vector<size_t> frames_after;  // frames coded after each chunk
        int finish_samples;                // samples of the last, gathered frame
    };
    const std::vector<Case> cases = {
        // 5 frames of 1152 bytes, 640 kept; 512 more make a full frame that waits
        // for the next byte; the 2 bytes after it code it and stay as one sample.
        {"mono 16-bit", 1, 16, 576, {6400, 512, 2}, {5, 5, 6}, 1},
        {"an exact frame waits", 1, 16, 1152, {2304}, {0}, 1152},
        {"stereo 16-bit", 2, 16, 1152, {4608 * 2 + 4}, {2}, 1},
        {"mono 8-bit", 1, 8, 576, {1200}, {2}, 48},
        {"stereo 8-bit, odd byte dropped", 2, 8, 576, {1152 + 5}, {1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLame lame;
        lame.frame_samples = c.frame_samples;
        {
            Chain chain(lame);
            for (size_t i = 0; i < c.chunks.size(); ++i) {
                chain.encoder.on_data(bytes_chunk(c.chunks[i], c.channels, c.bits, 22050));
                EXPECT_EQ(lame.calls.size(), c.frames_after[i]) << "after chunk " << i;
            }
            for (const FakeLame::Call& call : lame.calls) EXPECT_EQ(call.samples, c.frame_samples);
            chain.encoder.finish();
            ASSERT_EQ(lame.calls.size(), c.frames_after.back() + 1);
            EXPECT_EQ(lame.calls.back().samples, c.finish_samples);
            EXPECT_EQ(lame.flushes, 1);
            EXPECT_EQ(lame.closes, 1);
        }
        EXPECT_EQ(lame.flushes, 1) << "a finished encoder is not flushed again";
    }
}

TEST(EncoderMP3, SplitsStereoIntoPlanesAndWidensEightBits) {
    struct Case {
        const char* name;
        AudioChunk chunk;
        std::vector<s16> left, right;  // the first four samples of each plane
    };
    std::vector<s16> counting;
    for (int i = 0; i < 2 * 1152 + 2; ++i) counting.push_back(s16(i - 1000));
    std::vector<u8> eight_bit(1153, 128);
    eight_bit[0] = 0;
    eight_bit[1] = 255;
    eight_bit[2] = 129;
    // clang-format off
    const std::vector<Case> cases = {
        {"stereo: even samples left, odd right", test::pcm16(counting, 44100, 2), {-1000, -998, -996, -994}, {-999, -997, -995, -993}},
        {"mono: right plane silent", test::pcm16(counting, 44100, 1), {-1000, -999, -998, -997}, {0, 0, 0, 0}},
        {"8-bit around 128", test::pcm8(eight_bit, 44100), {-32768, 32512, 256, 0}, {0, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLame lame;
        lame.frame_samples = 1152;
        Chain chain(lame);
        chain.encoder.on_data(c.chunk);
        ASSERT_GE(lame.calls.size(), 1u);
        const FakeLame::Call& first = lame.calls[0];
        EXPECT_EQ(std::vector<s16>(first.left.begin(), first.left.begin() + 4), c.left);
        EXPECT_EQ(std::vector<s16>(first.right.begin(), first.right.begin() + 4), c.right);
        if (c.chunk.channels == 1) {
            for (s16 s : first.right) ASSERT_EQ(s, 0);
        }
    }
}

TEST(EncoderMP3, DropsChunksItCannotCodeWithoutTouchingWhatIsGathered) {
    FakeLame lame;
    Chain chain(lame);
    chain.encoder.on_data(bytes_chunk(1000, 1, 16, 22050));
    // clang-format off
    const std::vector<AudioChunk> refused = {
        bytes_chunk(400, 3, 16, 22050),
        bytes_chunk(400, 1, 0, 22050),
        bytes_chunk(400, 1, 16, 0),
        bytes_chunk(400, 0, 16, 22050),
        bytes_chunk(400, 1, 24, 22050),
        AudioChunk(SharedBuffer(), AudioFormat{1, 16, 22050}),
    };
    // clang-format on
    for (const AudioChunk& chunk : refused) chain.encoder.on_data(chunk);
    EXPECT_EQ(lame.created.size(), 1u);
    EXPECT_EQ(lame.flushes, 0);
    EXPECT_TRUE(lame.calls.empty());
    // 1000 + 200 bytes pass one 1152-byte frame only if nothing was added between.
    chain.encoder.on_data(bytes_chunk(200, 1, 16, 22050));
    EXPECT_EQ(lame.calls.size(), 1u);
}

TEST(EncoderMP3, GivesLameTheBitRateAndAnOutputBufferOfTheSizeItAsksFor) {
    FakeLame lame;
    Chain chain(lame, 96000);
    chain.encoder.on_data(bytes_chunk(2400, 2, 16, 48000));
    chain.encoder.finish();
    ASSERT_EQ(lame.created.size(), 1u);
    EXPECT_EQ(lame.created[0].rate, 48000);
    EXPECT_EQ(lame.created[0].channels, 2);
    EXPECT_EQ(lame.created[0].kbps, 96);
    ASSERT_FALSE(lame.calls.empty());
    for (const FakeLame::Call& call : lame.calls) {
        EXPECT_GE(call.out_size, call.samples * 5 / 4 + 7200);
    }
    EXPECT_GE(lame.flush_size, 7200);
}

TEST(EncoderMP3, PushesEveryFrameInOrderAndDropsTheOnesLameFailed) {
    FakeLame lame;
    lame.fail_at = 2;
    Chain chain(lame);
    chain.encoder.on_data(bytes_chunk(1152 * 3 + 2, 1, 16, 22050));
    chain.encoder.finish();
    // frames 1 and 3, the last sample as frame 4, then the flush
    std::vector<u8> expected;
    for (u8 frame : {1, 3, 4}) expected.insert(expected.end(), 10, frame);
    expected.insert(expected.end(), 7, 0xF0);
    EXPECT_EQ(test::joined_bytes(chain.sink.chunks), expected);
    for (const Mp3Chunk& chunk : chain.sink.chunks) EXPECT_EQ(u32(chunk.length), chunk.data.size());
}

TEST(EncoderMP3, AFormatChangeFinishesTheFirstEncoderBeforeTheNextBegins) {
    FakeLame lame;
    Chain chain(lame);
    chain.encoder.on_data(bytes_chunk(1152 + 100, 1, 16, 22050));
    ASSERT_EQ(lame.calls.size(), 1u);
    chain.encoder.on_data(bytes_chunk(1152 + 100, 1, 16, 8000));
    ASSERT_EQ(lame.created.size(), 2u);
    EXPECT_EQ(lame.created[1].rate, 8000);
    EXPECT_EQ(lame.flushes, 1);
    EXPECT_EQ(lame.closes, 1);
    // The 22050 Hz remainder (50 samples) was coded before that flush, and the
    // 8000 Hz encoder started with an empty frame: one whole frame of its own.
    ASSERT_EQ(lame.calls.size(), 3u);
    EXPECT_EQ(lame.calls[1].samples, 50);
    EXPECT_EQ(lame.calls[2].samples, 576);
    std::vector<u8> bytes = test::joined_bytes(chain.sink.chunks);
    std::vector<u8> expected(10, 1);
    expected.insert(expected.end(), 10, 2);
    expected.insert(expected.end(), 7, 0xF0);
    expected.insert(expected.end(), 10, 3);
    EXPECT_EQ(bytes, expected);
}

TEST(EncoderMP3, TriesAgainWithTheNextChunkWhenLameCannotBeHad) {
    FakeLame lame;
    lame.fail_create = true;
    Chain chain(lame);
    chain.encoder.on_data(bytes_chunk(4000, 1, 16, 22050));
    lame.fail_create = false;
    chain.encoder.on_data(bytes_chunk(1200, 1, 16, 22050));
    EXPECT_EQ(lame.created.size(), 2u);
    EXPECT_EQ(lame.calls.size(), 1u) << "nothing of the first chunk was kept";
}

TEST(EncoderMP3, DestructionPushesTheLastFramesToTheStillLinkedWriter) {
    FakeLame lame;
    test::SinkNode<Mp3Chunk> sink;
    {
        EncoderMP3 encoder(32000, &lame);
        connect<Mp3Chunk>(&encoder, &sink);
        encoder.on_data(bytes_chunk(300, 1, 16, 22050));
    }
    EXPECT_EQ(lame.calls.size(), 1u);
    EXPECT_EQ(lame.calls[0].samples, 150);
    EXPECT_EQ(lame.closes, 1);
    EXPECT_EQ(test::joined_bytes(sink.chunks).size(), 17u);
}

}  // namespace
