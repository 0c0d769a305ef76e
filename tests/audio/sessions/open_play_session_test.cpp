#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/sessions/format_names.h"
#include "audio/sessions/play_sessions.h"
#include "tests/support/media.h"
#include "tests/support/pcm_checks.h"
#include "tests/support/temp_device.h"

namespace {

class OpenPlaySessionTest : public testing::Test {
  protected:
    std::wstring put(const std::string& name, const std::string& bytes) {
        test::write_host_file(device.host("My Documents/" + name), bytes);
        return L"\\My Documents\\" + std::wstring(name.begin(), name.end());
    }
    test::TempDevice device;
};

TEST_F(OpenPlaySessionTest, PicksTheReaderByTheContent) {
    struct Case {
        const char* name;
        std::string bytes;
        const std::wstring* format;  // null: no session
        s32 channels;
        s32 bits = 16;
        s32 rate = 44100;
    };
    // clang-format off
    const Case cases[] = {
        {"tones.mp3", test::read_media("tones_44100.mp3"), &format_names::mp3, 1},
        {"tone.mp3", test::read_media("tone_stereo_44100.mp3"), &format_names::mp3, 2},
        {"tones.ogg", test::read_media("tones_44100.ogg"), &format_names::Vorbis, 1},
        {"tone.ogg", test::read_media("tone_stereo_44100.ogg"), &format_names::Vorbis, 2},
        {"tones.mpc", test::read_media("tones_44100.mpc"), &format_names::MPC, 1},
        {"tone.mpc", test::read_media("tone_stereo_44100.mpc"), &format_names::MPC, 2},
        {"pcm8.wav", test::read_media("pcm_u8_mono_8000.wav"), &format_names::PCM, 1, 8, 8000},
        {"pcm8 stereo.wav", test::read_media("pcm_u8_stereo_11025.wav"), &format_names::PCM, 2, 8, 11025},
        {"pcm16.wav", test::read_media("pcm_s16_stereo_44100.wav"), &format_names::PCM, 2},
        {"adpcm.wav", test::read_media("adpcm_mono_22050.wav"), &format_names::ADPCM, 1, 16, 22050},
        {"adpcm stereo.wav", test::read_media("adpcm_stereo_44100.wav"), &format_names::ADPCM, 2},
        {"gsm.wav", test::read_media("gsm_8000.wav"), &format_names::GSM, 1, 16, 8000},
        {"ogg named.mp3", test::read_media("tones_44100.ogg"), &format_names::Vorbis, 1},
        {"musepack named.ogg", test::read_media("tones_44100.mpc"), &format_names::MPC, 1},
        {"wav named.mp3", test::read_media("pcm_s16_mono_8000.wav"), &format_names::PCM, 1, 16, 8000},
        {"empty.mp3", "", &format_names::mp3, 0},
        {"text.txt", std::string(3000, 'x') + "\nsome words\n", nullptr, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::unique_ptr<PlaySession> session = open_play_session(put(c.name, c.bytes));
        if (!c.format) {
            EXPECT_EQ(session, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(session, nullptr) << c.name;
        EXPECT_EQ(session->format_name(), *c.format) << c.name;
        FileReader* reader = session->reader();
        EXPECT_TRUE(reader->is_open()) << c.name;
        EXPECT_EQ(reader->channels(), c.channels) << c.name;
        test::Pulled pulled = test::pull_all(*session->producer(), 4096);
        EXPECT_TRUE(pulled.ended) << c.name;
        if (c.bytes.empty()) {
            EXPECT_EQ(pulled.chunks, 0u) << c.name << ": playback ends at once";
            continue;
        }
        EXPECT_EQ(pulled.format, (AudioFormat{c.channels, c.bits, c.rate})) << c.name;
        // pulled.samples counts 16-bit pieces of the bytes: two 8-bit samples each.
        const double bytes = double(pulled.samples.size()) * 2;
        double seconds = bytes / (c.channels * c.bits / 8) / c.rate;
        EXPECT_NEAR(seconds, reader->length_seconds(), 0.1) << c.name;
        EXPECT_TRUE(reader->is_eof()) << c.name;
    }
    EXPECT_EQ(open_play_session(L"\\My Documents\\none.mp3"), nullptr);
}

// One second of 440 Hz, then one of 880 Hz. Playback starts, some samples of the
// first tone are taken (the rest of a decoded piece waits), then the player
// screen's seek jumps into the second half: the first samples after it are 880 Hz.
TEST_F(OpenPlaySessionTest, ASeekIntoTheSecondHalfPlaysTheSecondToneAtOnce) {
    struct Case {
        const char* name;
        s32 rate;
        s32 piece;  // samples of one pull before the seek
    };
    // clang-format off
    const Case cases[] = {{"tones_44100.mp3", 44100, 4096},
                          {"tones_44100.ogg", 44100, 4096},
                          {"tones_44100.mpc", 44100, 4096},
                          {"tones_pcm_8000.wav", 8000, 1024},
                          {"tones_adpcm_8000.wav", 8000, 1024},
                          {"tones_gsm_8000.wav", 8000, 1024}};
    // clang-format on
    for (const Case& c : cases) {
        const char* name = c.name;
        const s32 rate = c.rate;
        std::unique_ptr<PlaySession> session = open_play_session(put(name, test::read_media(name)));
        ASSERT_NE(session, nullptr) << name;
        Producer<AudioChunk>& producer = *session->producer();
        std::vector<s16> start = test::pull_samples(producer, c.piece, 3 * size_t(c.piece));
        ASSERT_EQ(start.size(), 3u * c.piece) << name;
        // Past the encoder's delay, the first tone.
        std::vector<s16> first(start.begin() + c.piece, start.end());
        EXPECT_NEAR(test::pitch_hz(first, rate), 440.0, 10.0) << name;
        AudioChunk piece;
        producer.get_data(piece, 100);

        FileReader& reader = *session->reader();
        session->rewind();
        reader.seek(s32(reader.length() * 0.7));
        EXPECT_NEAR(reader.position_seconds(), 1.4, 0.1) << name;
        std::vector<s16> after = test::pull_samples(producer, 1024, 2048);
        ASSERT_EQ(after.size(), 2048u) << name;
        EXPECT_NEAR(test::pitch_hz(after, rate), 880.0, 40.0) << name;
        // None of the first tone, not even what was decoded before the jump. (A
        // decoder that starts over rings in for a few hundred samples: no exact pitch.)
        std::vector<s16> head(after.begin(), after.begin() + 300);
        EXPECT_GT(test::pitch_hz(head, rate), 700.0) << name << ": from the first sample";
    }
}

}  // namespace
