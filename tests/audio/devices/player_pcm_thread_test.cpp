#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/devices/player_pcm.h"
#include "core/threads/event.h"
#include "platform/sound/wave_file.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/fake_wave.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace {

// A play session's producer: hands out its chunks, at most max_frames frames at
// a time, under its own lock (it is pulled by the player thread while the test
// thread looks on).
class Source : public Producer<AudioChunk> {
  public:
    void add(const AudioChunk& chunk) {
        std::lock_guard<std::mutex> guard(mutex_);
        chunks_.push_back(chunk);
    }
    void get_data(AudioChunk& out, s32 max_frames) override {
        std::lock_guard<std::mutex> guard(mutex_);
        if (chunks_.empty()) {
            out = AudioChunk();
            return;
        }
        AudioChunk& front = chunks_.front();
        u32 take = u32(max_frames) * u32(front.frame_bytes());
        if (take >= front.data.size()) {
            out = front;
            chunks_.pop_front();
        } else {
            out = AudioChunk(SharedBuffer(front.data, 0, take), front.format());
            front.data = SharedBuffer(front.data, take, front.data.size() - take);
        }
    }

  private:
    std::mutex mutex_;
    std::deque<AudioChunk> chunks_;
};

// 16-bit samples counting up from first, in chunks of the given size.
void add_ramp(Source& source, u32 samples, u32 chunk_samples, const AudioFormat& format,
              u32 first = 0) {
    for (u32 done = 0; done < samples;) {
        u32 n = samples - done < chunk_samples ? samples - done : chunk_samples;
        std::vector<s16> values(n);
        for (u32 i = 0; i < n; ++i) values[i] = s16(u16(first + done + i));
        source.add(test::pcm16(values, format.rate, format.channels));
        done += n;
    }
}

std::vector<u8> ramp_bytes(u32 samples, u32 first = 0) {
    std::vector<s16> values(samples);
    for (u32 i = 0; i < samples; ++i) values[i] = s16(u16(first + i));
    AudioChunk chunk = test::pcm16(values, 8000);
    return std::vector<u8>(chunk.data.bytes(), chunk.data.bytes() + chunk.data.size());
}

// A player fed by a source, unlinked before they go.
struct Chain {
    Chain() { connect<AudioChunk>(&source, &player); }
    ~Chain() { connect<AudioChunk>(&source, nullptr); }
    Source source;
    PlayerPCM player;
};

TEST(PlayerPCM, BufferSizeAndVolumeWord) {
    EXPECT_EQ(PlayerPCM::buffer_size(AudioFormat{2, 16, 44100}), 35280);
    EXPECT_EQ(PlayerPCM::buffer_size(AudioFormat{1, 16, 8000}), 3200);
    EXPECT_EQ(PlayerPCM::buffer_size(AudioFormat{1, 8, 22050}), 4410);
    struct Case {
        double volume;
        double stored;
        u32 word;
    };
    // clang-format off
    const Case cases[] = {{1.5, 1.0, 0xFFFFFFFFu},
                          {1.0, 1.0, 0xFFFFFFFFu},
                          {0.5, 0.5, 0x7FFF7FFFu},
                          {0.0, 0.0, 0u},
                          {-1.0, 0.0, 0u},
                          {0.25, 0.25, 0x3FFF3FFFu}};
    // clang-format on
    test::FakeSound sound;
    sound->set_auto_output(false);
    Chain chain;
    add_ramp(chain.source, 8000, 8000, AudioFormat{1, 16, 8000});
    ASSERT_TRUE(chain.player.play());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 5; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(PlayerPCM::volume_word(c.volume), c.word);
        chain.player.set_volume(c.volume);
        EXPECT_DOUBLE_EQ(chain.player.volume(), c.stored);
        EXPECT_EQ(sound->output_volume(), c.word);
    }
}

TEST(PlayerPCM, VolumeSetBeforeOpenReachesTheDevice) {
    test::FakeSound sound;
    Chain chain;
    chain.player.set_volume(0.5);
    add_ramp(chain.source, 100, 100, AudioFormat{1, 16, 8000});
    ASSERT_TRUE(chain.player.play());
    ASSERT_TRUE(test::eventually([&] { return chain.player.is_stopped(); }));
    EXPECT_EQ(sound->output_volume(), 0x7FFF7FFFu);
}

TEST(PlayerPCM, PlaysARampByteForByteAndStopsAfterTheDrain) {
    test::FakeSound sound;
    sound->set_auto_output(false);
    Chain chain;
    // 7.3 buffers of 3200 bytes in chunks that do not line up with them.
    const u32 samples = 11680;
    add_ramp(chain.source, samples, 999, AudioFormat{1, 16, 8000});
    EXPECT_TRUE(chain.player.is_stopped());
    ASSERT_TRUE(chain.player.play());
    EXPECT_FALSE(chain.player.is_stopped());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 6; }));
    ASSERT_EQ(sound->complete_output(3), 3);
    ASSERT_TRUE(test::eventually(
        [&] { return sound->output_queued() == 5; }));  // 2 full, the part-filled last
    EXPECT_FALSE(chain.player.is_stopped());
    ASSERT_EQ(sound->complete_output(4), 4);
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 1; }));
    EXPECT_FALSE(chain.player.is_stopped());
    ASSERT_EQ(sound->complete_output(1), 1);
    ASSERT_TRUE(test::eventually([&] { return chain.player.is_stopped(); }));
    EXPECT_EQ(sound->played_bytes(), ramp_bytes(samples));
    EXPECT_FALSE(sound->output_open());
    EXPECT_EQ(sound->output_opens(), 1);
}

TEST(PlayerPCM, PlaysInStepWithTheClock) {
    test::TestClock clock;
    test::FakeSound sound;
    sound->set_auto_output(false);
    Chain chain;
    add_ramp(chain.source, 8800, 1000,
             AudioFormat{1, 16, 8000});  // 1.1 s: 5 full buffers and a half
    ASSERT_TRUE(chain.player.play());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 6; }));
    for (int step = 0; step < 10; ++step) {
        clock.advance(100);
        sound->follow_clock();
        EXPECT_FALSE(chain.player.is_stopped()) << "at " << (step + 1) * 100 << " ms";
    }
    EXPECT_EQ(sound->played_bytes().size(), 16000u);
    clock.advance(100);
    EXPECT_EQ(sound->follow_clock(), 1);  // the part-filled last buffer
    ASSERT_TRUE(test::eventually([&] { return chain.player.is_stopped(); }));
    EXPECT_EQ(sound->played_bytes(), ramp_bytes(8800));
}

TEST(PlayerPCM, FormatChangeMidStreamLosesNothing) {
    test::FakeSound sound;
    sound->set_auto_output(false);
    Chain chain;
    const AudioFormat first{1, 16, 8000};
    const AudioFormat second{2, 16, 22050};
    add_ramp(chain.source, 5000, 1024, first);
    add_ramp(chain.source, 30000, 4000, second, 5000);
    ASSERT_TRUE(chain.player.play());
    // The first device drains and closes; the second opens for the new format
    // while the stream goes on.
    ASSERT_TRUE(test::eventually([&] {
        sound->complete_output(1);
        return sound->output_opens() == 2;
    }));
    EXPECT_FALSE(chain.player.is_stopped());
    ASSERT_TRUE(test::eventually([&] {
        sound->complete_output(1);
        return chain.player.is_stopped();
    }));
    std::vector<test::PlayedSegment> played = sound->played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].format, (platform::WaveFormat{1, 16, 8000}));
    EXPECT_EQ(played[1].format, (platform::WaveFormat{2, 16, 22050}));
    EXPECT_EQ(played[0].bytes, ramp_bytes(5000));
    EXPECT_EQ(played[1].bytes, ramp_bytes(30000, 5000));
}

TEST(PlayerPCM, StopThenANewStreamNeverPlaysOldAudioAfterNew) {
    test::FakeSound sound;
    PlayerPCM player;
    std::vector<std::unique_ptr<Source>> sources;
    const int rounds = 100;
    for (int round = 0; round < rounds; ++round) {
        auto source = std::make_unique<Source>();
        // Every sample of a stream holds the stream's number.
        std::vector<s16> values(2000, s16(round));
        for (int i = 0; i < 8; ++i) source->add(test::pcm16(values, 8000));
        EXPECT_TRUE(player.stop());
        connect<AudioChunk>(source.get(), &player);
        ASSERT_TRUE(player.play());
        sources.push_back(std::move(source));
    }
    ASSERT_TRUE(test::eventually([&] { return player.is_stopped(); }));
    connect<AudioChunk>(sources.back().get(), nullptr);
    std::vector<s16> samples = test::samples16(sound->played_bytes());
    int last = 0;
    size_t of_last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_GE(samples[i], last) << "old audio after new at sample " << i;
        last = samples[i];
        if (samples[i] == rounds - 1)
            ++of_last;
    }
    EXPECT_EQ(of_last, 8u * 2000u);  // the stream left playing played whole
}

TEST(PlayerPCM, StopWhilePlayingOrDrainingResetsTheDevice) {
    for (bool draining : {false, true}) {
        SCOPED_TRACE(draining ? "draining" : "playing");
        test::FakeSound sound;
        sound->set_auto_output(false);
        Chain chain;
        add_ramp(chain.source, draining ? 4000 : 40000, 1000, AudioFormat{1, 16, 8000});
        ASSERT_TRUE(chain.player.play());
        ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == (draining ? 3 : 6); }));
        EXPECT_TRUE(chain.player.stop());
        ASSERT_TRUE(test::eventually([&] { return !sound->output_open(); }));
        EXPECT_EQ(sound->output_queued(), 0);
        EXPECT_TRUE(chain.player.is_stopped());
        EXPECT_TRUE(sound->played_bytes().empty());
    }
}

// Stop and play land in one turn of the player: the old device's buffers come
// back and it closes while the new stream already fills the same buffers. Those
// late messages must not free the new device's buffers or close it.
TEST(PlayerPCM, LateMessagesOfTheOldDeviceLeaveTheNewStreamAlone) {
    test::FakeSound sound;
    sound->set_auto_output(false);
    PlayerPCM player;
    Source old_stream;
    Source new_stream;
    add_ramp(old_stream, 40000, 1000, AudioFormat{1, 16, 8000});
    add_ramp(new_stream, 2000, 1000, AudioFormat{1, 16, 8000}, 7);  // one buffer and a quarter
    connect<AudioChunk>(&old_stream, &player);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 6; }));
    {
        // The player's thread waits for its lock, so it sees both requests at once.
        Lock hold(player.lock());
        EXPECT_TRUE(player.stop());
        connect<AudioChunk>(&new_stream, &player);
        ASSERT_TRUE(player.play());
    }
    ASSERT_TRUE(test::eventually(
        [&] { return sound->output_opens() == 2 && sound->output_queued() == 2; }));
    ASSERT_TRUE(test::eventually([&] {
        sound->complete_output(1);
        return player.is_stopped();
    }));
    connect<AudioChunk>(&new_stream, nullptr);
    std::vector<test::PlayedSegment> played = sound->played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0].bytes.empty());
    EXPECT_EQ(played[1].bytes, ramp_bytes(2000, 7));
}

// A buffer of the old stream comes back after stop was asked and the next
// stream linked, but before the player has acted on the stop: refilling it now
// would pour the next stream's first audio into the device about to be reset.
TEST(PlayerPCM, AStopPendingTakesNothingFromTheNextStream) {
    test::FakeSound sound;
    sound->set_auto_output(false);
    PlayerPCM player;
    Source old_stream;
    Source new_stream;
    add_ramp(old_stream, 40000, 1000, AudioFormat{1, 16, 8000});
    add_ramp(new_stream, 6000, 1000, AudioFormat{1, 16, 8000}, 3);
    connect<AudioChunk>(&old_stream, &player);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 6; }));
    {
        // Held, so that the player's thread finds the done message ahead of the stop.
        Lock hold(player.lock());
        ASSERT_EQ(sound->complete_output(1), 1);
        EXPECT_TRUE(player.stop());
        connect<AudioChunk>(&new_stream, &player);
        ASSERT_TRUE(player.play());
    }
    ASSERT_TRUE(test::eventually([&] {
        sound->complete_output(1);
        return player.is_stopped() && sound->output_opens() == 2;
    }));
    connect<AudioChunk>(&new_stream, nullptr);
    std::vector<test::PlayedSegment> played = sound->played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].bytes, ramp_bytes(6000, 3));
}

TEST(PlayerPCM, NoAudioOrAFailedOpenLeavesItStopped) {
    {
        test::FakeSound sound;
        PlayerPCM player;  // nothing linked
        ASSERT_TRUE(player.play());
        EXPECT_TRUE(test::eventually([&] { return player.is_stopped(); }));
        EXPECT_EQ(sound->output_opens(), 0);
    }
    {
        test::FakeSound sound;
        test::FakeWaveScript script;
        script.open_result = platform::wave_bad_device;
        sound->script_output(script);
        Chain chain;
        add_ramp(chain.source, 8000, 8000, AudioFormat{1, 16, 8000});
        ASSERT_TRUE(chain.player.play());
        EXPECT_TRUE(test::eventually([&] { return chain.player.is_stopped(); }));
        // A second play tries again and fails the same way, without hanging.
        ASSERT_TRUE(chain.player.play());
        EXPECT_TRUE(test::eventually([&] { return chain.player.is_stopped(); }));
    }
}

// The format comes from the file being played: one that no speaker takes sizes
// no buffer and leaves the player stopped, never opening a device.
TEST(PlayerPCM, AFormatNoDeviceTakesLeavesItStopped) {
    // clang-format off
    const AudioFormat formats[] = {{1, 16, 2000000000},
                                   {2, 16, 10000000},
                                   {1, 8, 50000000},
                                   {1, 24, 22050},
                                   {3, 16, 22050},
                                   {1, 16, -8000}};
    // clang-format on
    for (const AudioFormat& format : formats) {
        SCOPED_TRACE(testing::Message()
                     << format.channels << "ch " << format.rate << " Hz " << format.bits << " bit");
        EXPECT_EQ(PlayerPCM::buffer_size(format), 0);
        test::FakeSound sound;
        Chain chain;
        chain.source.add(AudioChunk(SharedBuffer(4096), format));
        ASSERT_TRUE(chain.player.play());
        EXPECT_TRUE(test::eventually([&] { return chain.player.is_stopped(); }));
        EXPECT_EQ(sound->output_opens(), 0);
    }
}

// The owner unlinks and deletes a play session while the player may be pulling
// from it: unlinking takes the player's lock, so every pull, the first of a
// playback too, must run under it.
TEST(PlayerPCM, UnlinkingWaitsForAPullInProgress) {
    // Slow in its pull number `slow`: long enough for the test to unlink meanwhile.
    class SlowSource : public Source {
      public:
        explicit SlowSource(int slow) : slow_(slow) {}
        void get_data(AudioChunk& out, s32 max_frames) override {
            bool slow = ++calls_ == slow_;
            if (slow) {
                entered.set();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Source::get_data(out, max_frames);
            if (slow)
                left = true;
        }
        Event entered{true};
        std::atomic<bool> left{false};

      private:
        const int slow_;
        std::atomic<int> calls_{0};
    };
    // The first pull starts the playback; the second runs while a buffer fills.
    for (int slow : {1, 2}) {
        SCOPED_TRACE(slow == 1 ? "the first pull" : "a pull while filling");
        test::FakeSound sound;
        sound->set_auto_output(false);
        PlayerPCM player;
        auto source = std::make_unique<SlowSource>(slow);
        add_ramp(*source, 2000, 1000, AudioFormat{1, 16, 8000});
        connect<AudioChunk>(source.get(), &player);
        ASSERT_TRUE(player.play());
        ASSERT_TRUE(source->entered.wait_for(10));
        connect<AudioChunk>(source.get(), nullptr);
        EXPECT_TRUE(source->left) << "unlinked while the player was still inside the source";
        source.reset();
        EXPECT_TRUE(player.stop());
    }
}

TEST(PlayerPCM, PauseAndPlayRestartWithoutReopening) {
    test::FakeSound sound;
    sound->set_auto_output(false);
    Chain chain;
    add_ramp(chain.source, 40000, 4000, AudioFormat{1, 16, 8000});
    ASSERT_TRUE(chain.player.play());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 6; }));
    ASSERT_TRUE(chain.player.pause());
    ASSERT_TRUE(test::eventually([&] { return sound->output_paused(); }));
    EXPECT_EQ(sound->complete_output(1), 0);
    ASSERT_TRUE(chain.player.play());
    ASSERT_TRUE(test::eventually([&] { return !sound->output_paused(); }));
    EXPECT_EQ(sound->output_opens(), 1);
    EXPECT_EQ(sound->complete_output(1), 1);
}

TEST(PlayerPCM, LevelsArePeaksOfTheLastBufferPlayed) {
    test::FakeSound sound;
    sound->set_auto_output(false);
    Chain chain;
    // Stereo at 8000 Hz: 6400-byte buffers. The first holds a left peak of
    // 16384 and a right peak of -32768; a second buffer keeps the device open.
    std::vector<s16> values(3200 + 3200, 0);
    values[10] = 16384;
    values[11] = -32768;
    values[12] = -100;
    chain.source.add(test::pcm16(values, 8000, 2));
    ASSERT_TRUE(chain.player.play());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 2; }));
    EXPECT_EQ(chain.player.level(0), 0.0);
    ASSERT_EQ(sound->complete_output(1), 1);
    ASSERT_TRUE(test::eventually([&] { return chain.player.level(1) != 0.0; }));
    EXPECT_DOUBLE_EQ(chain.player.level(-1), 0.5);
    EXPECT_DOUBLE_EQ(chain.player.level(0), 0.5);
    EXPECT_DOUBLE_EQ(chain.player.level(5), 1.0);
}

TEST(PlayerPCM, MonoLevelIsBothChannels) {
    test::FakeSound sound;
    sound->set_auto_output(false);
    Chain chain;
    std::vector<u8> values(2 * 1600, 128);
    values[3] = 128 + 64;
    chain.source.add(test::pcm8(values, 8000));
    ASSERT_TRUE(chain.player.play());
    ASSERT_TRUE(test::eventually([&] { return sound->output_queued() == 2; }));
    ASSERT_EQ(sound->complete_output(1), 1);
    ASSERT_TRUE(test::eventually([&] { return chain.player.level(0) != 0.0; }));
    EXPECT_DOUBLE_EQ(chain.player.level(0), 0.5);
    EXPECT_DOUBLE_EQ(chain.player.level(1), 0.5);
}

}  // namespace

namespace {

TEST(PlayerPCM, FileSpeakerReceivesWhatWasPlayed) {
    test::TempDevice device;
    platform::WaveBackendConfig config;
    config.backend = "file";
    config.options["output"] = "speaker.wav";
    config.options["speed"] = "fast";
    platform::set_wave_backend(platform::make_wave_backend(config));
    {
        Chain chain;
        add_ramp(chain.source, 30001, 2048, AudioFormat{1, 16, 22050});
        ASSERT_TRUE(chain.player.play());
        ASSERT_TRUE(test::eventually([&] { return chain.player.is_stopped(); }));
    }
    platform::set_wave_backend(nullptr);
    platform::WavFileInfo info;
    std::string error;
    ASSERT_TRUE(platform::read_wav_info(device.host("speaker.wav"), &info, &error)) << error;
    EXPECT_EQ(info.format, (platform::WaveFormat{1, 16, 22050}));
    std::string file = test::read_host_file(device.host("speaker.wav"));
    std::vector<u8> bytes(file.begin() + long(info.data_offset), file.end());
    EXPECT_EQ(bytes, ramp_bytes(30001));
}

}  // namespace
