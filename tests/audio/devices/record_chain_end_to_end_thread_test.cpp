#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/devices/recorder_pcm.h"
#include "platform/sound/wave_device.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/fake_wave.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/record_chain.h"
#include "tests/support/signals.h"
#include "tests/support/temp_device.h"

namespace {

double rms(const std::vector<s16>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

// LAME's encoder delay plus the decoder's: samples of silence ahead of the audio.
constexpr size_t lame_delay = 576 + 529;

TEST(RecordChain, ThreeSecondsFromTheFileMicrophoneBecomeAThreeSecondMp3) {
    test::TempDevice device;
    const s32 rate = 22050;
    const size_t samples = size_t(3 * rate);
    test::write_host_file(device.host("mic.wav"),
                          test::wav_file(test::sine(samples, 9000, 440, rate), u32(rate)));
    platform::WaveBackendConfig config;
    config.backend = "file";
    config.options["input"] = "mic.wav";
    config.options["speed"] = "fast";
    platform::set_wave_backend(platform::make_wave_backend(config));

    test::RecordChain chain(L"\\rec.mp3", 32000, 2);
    {
        RecorderPCM recorder(1, rate, 16);
        connect<AudioChunk>(&recorder, &chain.tap);
        ASSERT_TRUE(recorder.start());
        ASSERT_TRUE(test::eventually([&] { return chain.tap.bytes() == samples * 2; }, 30));
        EXPECT_TRUE(recorder.is_ok());
        connect<AudioChunk>(&recorder, nullptr);
    }
    const test::RecordChain::Stopped stopped = chain.stop(30);
    ASSERT_TRUE(stopped.idle);
    EXPECT_TRUE(chain.buffer.is_valid());
    EXPECT_TRUE(stopped.written);
    platform::set_wave_backend(nullptr);
    EXPECT_NEAR(chain.duration.seconds(), 3.0, 1e-9);
    EXPECT_GT(chain.meter.level(), 0.2);

    test::DecodedMp3 mp3 = test::decode_mp3(test::read_host_file(device.host("rec.mp3")));
    EXPECT_EQ(mp3.errors, 0);
    ASSERT_GT(mp3.frames, 0);
    EXPECT_EQ(mp3.rates[0], rate);
    // 576 samples per frame at 22050 Hz.
    EXPECT_NEAR(double(mp3.left.size()) - double(lame_delay), double(samples), 576.0);
    ASSERT_GE(mp3.left.size(), samples + lame_delay - 576);
    // Nothing lost at the end: the tone goes on into the last tenth of a second.
    const double middle = rms(mp3.left, lame_delay + size_t(rate), lame_delay + size_t(2 * rate));
    const double tail =
        rms(mp3.left, lame_delay + samples - size_t(rate / 10), lame_delay + samples - 100);
    EXPECT_GT(middle, 3000.0);
    EXPECT_GT(tail, 0.7 * middle);
}

}  // namespace
