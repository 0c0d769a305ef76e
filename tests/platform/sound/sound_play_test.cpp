#include "platform/sound/sound_play.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fake_wave.h"
#include "tests/support/media.h"
#include "tests/support/signals.h"
#include "tests/support/temp_device.h"

namespace {

std::vector<s16> ramp(size_t count) {
    std::vector<s16> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = s16(i * 7);
    return samples;
}

std::vector<std::uint8_t> bytes_of(const std::vector<s16>& samples) {
    std::vector<std::uint8_t> bytes;
    for (s16 s : samples) {
        bytes.push_back(std::uint8_t(u16(s) & 0xFF));
        bytes.push_back(std::uint8_t(u16(s) >> 8));
    }
    return bytes;
}

TEST(PlaySoundSync, PlaysTheWholeFileOnADeviceOfItsOwnAndReturnsWhenItIsBack) {
    test::TempDevice device;
    test::FakeSound sound;
    const std::vector<s16> samples = ramp(2205);
    test::write_host_file(device.host("Program Files/Vellomir/Beep.wav"),
                          test::wav_file(samples, 22050));
    std::string error;
    ASSERT_TRUE(platform::play_sound_sync(L"\\Program Files\\Vellomir\\beep.wav", &error)) << error;
    std::vector<test::PlayedSegment> played = sound->played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].format, (platform::WaveFormat{1, 16, 22050}));
    EXPECT_EQ(played[0].bytes, bytes_of(samples));
    EXPECT_FALSE(sound->output_open());
}

// Record and stop wait while these play: each is a PCM sound of 0.3 s or less.
TEST(PlaySoundSync, TheProgramsOwnSoundsAreShortPcm) {
    test::TempDevice device;
    test::FakeSound sound;
    for (const char* name : {"Voicbeep.wav", "RecEnd.wav"}) {
        SCOPED_TRACE(name);
        const std::string target = std::string("Program Files/Vellomir/") + name;
        test::write_host_file(
            device.host(target),
            test::read_host_file(test::asset_path(std::string("sounds/") + name)));
        size_t before = sound->played().size();
        std::string error;
        ASSERT_TRUE(platform::play_sound_sync(
            L"\\Program Files\\Vellomir\\" + std::wstring(name, name + std::strlen(name)), &error))
            << error;
        std::vector<test::PlayedSegment> played = sound->played();
        ASSERT_EQ(played.size(), before + 1);
        const test::PlayedSegment& segment = played.back();
        double seconds = double(segment.bytes.size()) /
                         (segment.format.block_align() * double(segment.format.rate));
        EXPECT_GT(seconds, 0.05);
        EXPECT_LE(seconds, 0.3);
    }
}

TEST(PlaySoundSync, FailsWithAReasonAndPlaysNothing) {
    test::TempDevice device;
    test::FakeSound sound;
    test::write_host_file(device.host("Not.wav"), "RIFF....WAVEjunk");
    test::write_host_file(device.host("Good.wav"), test::wav_file(ramp(100), 8000));
    struct Case {
        const char* name;
        const wchar_t* path;
        int open_result;
    };
    for (Case c : {Case{"missing", L"\\Missing.wav", platform::wave_ok},
                   Case{"not a wav", L"\\Not.wav", platform::wave_ok},
                   Case{"refused path", L"\\..\\Good.wav", platform::wave_ok},
                   Case{"speaker fails", L"\\Good.wav", platform::wave_bad_device}}) {
        SCOPED_TRACE(c.name);
        sound->script_output({c.open_result, platform::wave_ok, false, 0});
        std::string error;
        EXPECT_FALSE(platform::play_sound_sync(c.path, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(sound->played_bytes().empty());
    }
}

}  // namespace
