#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/active_buffer.h"
#include "audio/boost_filter.h"
#include "audio/duration_counter.h"
#include "audio/encoder_mp3.h"
#include "audio/file_writer_mp3.h"
#include "audio/filter.h"
#include "audio/level_meter.h"
#include "audio/recorder_pcm.h"
#include "platform/wave_device.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/fake_wave.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/temp_device.h"

namespace {

std::string le32(u32 v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(v >> (8 * i));
    return s;
}

// A 16-bit mono WAV file of the samples.
std::string wav_file(const std::vector<s16>& samples, u32 rate) {
    std::string data;
    for (s16 s : samples) {
        data += char(u16(s) & 0xFF);
        data += char(u16(s) >> 8);
    }
    std::string fmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(rate) + le32(rate * 2) +
                      std::string("\x02\x00\x10\x00", 4);
    std::string body = "WAVE" + fmt + "data" + le32(u32(data.size())) + data;
    return "RIFF" + le32(u32(body.size())) + body;
}

// Counts the bytes that pass, so that the test knows when the microphone's
// file has gone through.
class Tap : public Filter<AudioChunk> {
public:
    void transform(AudioChunk& out, const AudioChunk& in) override {
        bytes_ += in.data.size();
        out = in;
    }
    u64 bytes() {
        Lock guard(lock());
        return bytes_;
    }

private:
    u64 bytes_ = 0;
};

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
    test::write_host_file(device.host("mic.wav"), wav_file(test::sine(samples, 9000, 440, rate), u32(rate)));
    platform::WaveBackendConfig config;
    config.backend = "file";
    config.options["input"] = "mic.wav";
    config.options["speed"] = "fast";
    platform::set_wave_backend(platform::make_wave_backend(config));

    Tap tap;
    BoostFilter boost;
    boost.set_level(2);
    LevelMeter meter(2.0);
    DurationCounter duration;
    ActiveBuffer buffer;
    EncoderMP3 encoder(32000);
    FileWriterMP3 writer(L"\\rec.mp3", false);
    connect<AudioChunk>(&tap, &boost);
    connect<AudioChunk>(&boost, &meter);
    connect<AudioChunk>(&meter, &duration);
    connect<AudioChunk>(&duration, &buffer);
    connect<AudioChunk>(&buffer, &encoder);
    connect<Mp3Chunk>(&encoder, &writer);
    {
        RecorderPCM recorder(1, rate, 16);
        connect<AudioChunk>(&recorder, &tap);
        ASSERT_TRUE(recorder.start());
        ASSERT_TRUE(test::eventually([&] { return tap.bytes() == samples * 2; }, 30));
        EXPECT_TRUE(recorder.is_ok());
        connect<AudioChunk>(&recorder, nullptr);
    }
    // The document's stop: the boost's held-back samples, then the queue, then
    // the encoder's last frames and the writer's buffer.
    boost.flush();
    ASSERT_TRUE(buffer.wait_until_idle(30));
    EXPECT_TRUE(buffer.is_valid());
    connect<AudioChunk>(&buffer, nullptr);
    encoder.finish();
    EXPECT_TRUE(writer.finish());
    platform::set_wave_backend(nullptr);
    for (Producer<AudioChunk>* node : std::vector<Producer<AudioChunk>*>{&tap, &boost, &meter, &duration}) {
        connect<AudioChunk>(node, nullptr);
    }
    connect<Mp3Chunk>(&encoder, nullptr);
    EXPECT_NEAR(duration.seconds(), 3.0, 1e-9);
    EXPECT_GT(meter.level(), 0.2);

    test::DecodedMp3 mp3 = test::decode_mp3(test::read_host_file(device.host("rec.mp3")));
    EXPECT_EQ(mp3.errors, 0);
    ASSERT_GT(mp3.frames, 0);
    EXPECT_EQ(mp3.rates[0], rate);
    // 576 samples per frame at 22050 Hz.
    EXPECT_NEAR(double(mp3.left.size()) - double(lame_delay), double(samples), 576.0);
    ASSERT_GE(mp3.left.size(), samples + lame_delay - 576);
    // Nothing lost at the end: the tone goes on into the last tenth of a second.
    const double middle = rms(mp3.left, lame_delay + size_t(rate), lame_delay + size_t(2 * rate));
    const double tail = rms(mp3.left, lame_delay + samples - size_t(rate / 10), lame_delay + samples - 100);
    EXPECT_GT(middle, 3000.0);
    EXPECT_GT(tail, 0.7 * middle);
}

}  // namespace
