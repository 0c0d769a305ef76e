// PCM through the real LAME into a file, read back with libmad.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <lame/lame.h>

#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_writer_mp3.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/temp_device.h"

namespace {

struct Setting {
    s32 rate, channels, bit_rate;
};

// A 1 kHz sine of amplitude 10000 (the right channel at half of it), pushed in
// chunks of 0.1 s as the recorder hands them on, written and finished as a
// recording's stop does it.
void record_tone(const Setting& s, double seconds, const std::wstring& path, bool append,
                 bool* finished) {
    EncoderMP3 encoder(s.bit_rate);
    FileWriterMP3 writer(path, append);
    connect<Mp3Chunk>(&encoder, &writer);
    const size_t total = size_t(seconds * s.rate);
    const size_t step = size_t(s.rate / 10);
    std::vector<s16> left = test::sine(total, 10000, 1000, s.rate);
    std::vector<s16> right = test::sine(total, 5000, 1000, s.rate);
    for (size_t at = 0; at < total; at += step) {
        size_t n = std::min(step, total - at);
        std::vector<s16> samples;
        for (size_t i = at; i < at + n; ++i) {
            samples.push_back(left[i]);
            if (s.channels == 2)
                samples.push_back(right[i]);
        }
        encoder.on_data(test::pcm16(samples, s.rate, s.channels));
    }
    encoder.finish();
    *finished = writer.finish();
    connect<Mp3Chunk>(&encoder, nullptr);
}

TEST(Mp3RoundTrip, KeepsRateBitRateDurationFrequencyAndLevel) {
    const std::vector<Setting> settings = {
        {22050, 1, 32000},
        {44100, 1, 64000},
        {44100, 1, 96000},
        {48000, 2, 320000},
        // the lowest preset's bit rate at the full rate: LAME would pick 22050 Hz itself
        {44100, 1, 32000},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(testing::Message()
                     << s.rate << " Hz, " << s.channels << " ch, " << s.bit_rate);
        test::TempDevice device;
        const double seconds = 2.0;
        bool finished = false;
        record_tone(s, seconds, L"\\My Documents\\tone.mp3", false, &finished);
        EXPECT_TRUE(finished);
        test::DecodedMp3 mp3 =
            test::decode_mp3(test::read_host_file(device.host("My Documents/tone.mp3")));
        ASSERT_GT(mp3.frames, 0);
        EXPECT_EQ(mp3.errors, 0);
        for (int i = 0; i < mp3.frames; ++i) {
            ASSERT_EQ(mp3.rates[i], s.rate) << "frame " << i;
            ASSERT_EQ(mp3.bit_rates[i], s.bit_rate) << "frame " << i;
            ASSERT_EQ(mp3.channels[i], s.channels) << "frame " << i;
        }
        // LAME's delay (about 1105 samples) and the padding of the last frame:
        // within two frames of 1152 samples, whatever the frame size of the rate.
        const double input = seconds * s.rate;
        EXPECT_NEAR(double(mp3.left.size()), input, 2.0 * 1152);
        EXPECT_GE(double(mp3.left.size()), input) << "the end of the recording is not lost";

        // The steady middle of the tone, away from the encoder's delay and the end.
        const size_t from = size_t(0.25 * s.rate), to = size_t(1.75 * s.rate);
        ASSERT_GT(mp3.left.size(), to);
        EXPECT_NEAR(test::tone_hertz(mp3.left, from, to, s.rate), 1000.0, 5.0);
        EXPECT_NEAR(test::rms(mp3.left, from, to), 10000 / std::sqrt(2.0), 700.0);
        if (s.channels == 2) {
            ASSERT_GT(mp3.right.size(), to);
            EXPECT_NEAR(test::tone_hertz(mp3.right, from, to, s.rate), 1000.0, 5.0);
            EXPECT_NEAR(test::rms(mp3.right, from, to), 5000 / std::sqrt(2.0), 350.0);
        }
    }
}

TEST(Mp3RoundTrip, AnAppendedRecordingKeepsTheFileRate) {
    test::TempDevice device;
    const Setting low{44100, 1, 32000};
    bool finished = false;
    record_tone(low, 1.0, L"\\My Documents\\call.mp3", false, &finished);
    ASSERT_TRUE(finished);
    const size_t first = test::read_host_file(device.host("My Documents/call.mp3")).size();
    record_tone(low, 1.0, L"\\My Documents\\call.mp3", true, &finished);
    ASSERT_TRUE(finished);
    std::string bytes = test::read_host_file(device.host("My Documents/call.mp3"));
    EXPECT_GT(bytes.size(), first);
    test::DecodedMp3 mp3 = test::decode_mp3(bytes);
    EXPECT_EQ(mp3.errors, 0);
    ASSERT_GT(mp3.frames, 0);
    for (int rate : mp3.rates) ASSERT_EQ(rate, 44100);
    EXPECT_NEAR(double(mp3.left.size()), 2.0 * 44100, 4.0 * 1152);
}

}  // namespace

namespace {

TEST(CreateMp3Encoder, KeepsEveryMp3RateAndResamplesOthers) {
    struct Case {
        s32 rate, channels, kbps, out_rate;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {22050, 1, 32, 22050},
        {44100, 1, 32, 44100},
        {44100, 1, 64, 44100},
        {44100, 1, 96, 44100},
        {48000, 2, 320, 48000},
        {8000, 1, 16, 8000},
        {96000, 1, 64, 48000},
        {7000, 1, 16, 8000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.kbps << " kbit/s");
        lame_global_struct* lame = create_mp3_encoder(c.rate, c.channels, c.kbps);
        ASSERT_NE(lame, nullptr);
        EXPECT_EQ(lame_get_out_samplerate(lame), c.out_rate);
        EXPECT_EQ(lame_get_brate(lame), c.kbps);
        lame_close(lame);
    }
}

}  // namespace
