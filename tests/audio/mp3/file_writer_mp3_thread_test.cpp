// The encoder and writer run on the queue's thread while the GUI thread polls
// the writer's status.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_writer_mp3.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/temp_device.h"
#include "tests/support/wait.h"

namespace {

TEST(FileWriterMP3Thread, StatusIsPolledWhileAnotherThreadRecords) {
    test::TempDevice device;
    test::SourceNode<AudioChunk> queue;
    EncoderMP3 encoder(64000);
    FileWriterMP3 writer(L"\\My Documents\\polled.mp3", false);
    connect<AudioChunk>(&queue, &encoder);
    connect<Mp3Chunk>(&encoder, &writer);

    const int chunks = 100;  // 0.1 s each
    std::vector<s16> tone = test::sine(4410, 8000, 440, 44100);
    std::atomic<bool> done{false};
    std::thread pusher([&] {
        for (int i = 0; i < chunks; ++i) push<AudioChunk>(&queue, test::pcm16(tone, 44100));
        done = true;
    });
    s32 last = 0;
    bool grew_monotonically = true;
    const auto deadline = test::deadline_in(60);
    while (!done) {
        if (test::passed(deadline)) {
            ADD_FAILURE() << "the pusher did not finish its pushes";
            break;
        }
        EXPECT_TRUE(writer.is_ok());
        s32 now = writer.bytes_written();
        if (now < last)
            grew_monotonically = false;
        last = now;
        std::this_thread::yield();
    }
    pusher.join();
    EXPECT_TRUE(grew_monotonically);
    connect<AudioChunk>(&queue, nullptr);
    encoder.finish();
    EXPECT_TRUE(writer.finish());
    connect<Mp3Chunk>(&encoder, nullptr);

    std::string bytes = test::read_host_file(device.host("My Documents/polled.mp3"));
    EXPECT_EQ(s32(bytes.size()), writer.bytes_written());
    test::DecodedMp3 mp3 = test::decode_mp3(bytes);
    EXPECT_EQ(mp3.errors, 0);
    EXPECT_NEAR(double(mp3.left.size()), chunks * 4410.0, 2.0 * 1152);
}

}  // namespace
