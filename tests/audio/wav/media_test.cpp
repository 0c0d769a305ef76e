#include "tests/support/media.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every shared fixture is committed and starts with its container's magic, so
// a missing or mangled file fails here rather than as a puzzling reader test.
TEST(TestMedia, EveryFixtureIsPresentWithItsMagic) {
    struct Case {
        const char* name;
        const char* magic;
    };
    const Case cases[] = {
        {"pcm_u8_mono_8000.wav", "RIFF"},
        {"pcm_u8_stereo_11025.wav", "RIFF"},
        {"pcm_s16_mono_8000.wav", "RIFF"},
        {"pcm_s16_mono_22050.wav", "RIFF"},
        {"pcm_s16_stereo_44100.wav", "RIFF"},
        {"adpcm_mono_8000.wav", "RIFF"},
        {"adpcm_mono_8000.ref.wav", "RIFF"},
        {"adpcm_mono_22050.wav", "RIFF"},
        {"adpcm_mono_22050.ref.wav", "RIFF"},
        {"adpcm_stereo_44100.wav", "RIFF"},
        {"adpcm_stereo_44100.ref.wav", "RIFF"},
        {"gsm_8000.wav", "RIFF"},
        {"gsm_8000.ref.wav", "RIFF"},
        {"tones_pcm_8000.wav", "RIFF"},
        {"tones_adpcm_8000.wav", "RIFF"},
        {"tones_adpcm_8000.ref.wav", "RIFF"},
        {"tones_gsm_8000.wav", "RIFF"},
        {"tones_gsm_8000.ref.wav", "RIFF"},
        {"tones_44100.mp3", ""},
        {"tones_44100.mp3.ref.wav", "RIFF"},
        {"tones_44100.ogg", "OggS"},
        {"tones_44100.ogg.ref.wav", "RIFF"},
        {"tones_44100.mpc", "MPCK"},
        {"tones_44100.mpc.ref.wav", "RIFF"},
        {"tone_stereo_44100.mp3", ""},
        {"tone_stereo_44100.ogg", "OggS"},
        {"tone_stereo_44100.mpc", "MPCK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = test::read_media(c.name);
        ASSERT_GT(bytes.size(), 1000u);
        if (*c.magic) {
            EXPECT_EQ(bytes.substr(0, 4), c.magic);
        } else {
            // An MP3 without a tag starts with a frame sync.
            EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFFu);
            EXPECT_EQ(static_cast<unsigned char>(bytes[1]) & 0xE0u, 0xE0u);
        }
    }
}

}  // namespace
