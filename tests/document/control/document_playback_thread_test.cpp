#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/paths/path_text.h"
#include "platform/system/idle_timer.h"
#include "tests/document/control/record_fixture.h"
#include "tests/support/mp3_decode.h"

namespace {

constexpr size_t lame_delay = 576 + 529;
constexpr size_t mp3_frame = 1152;

class DocumentPlayback : public test::RecordFixture {
  protected:
    // The fixture as a recording of main memory.
    std::wstring put_recording(const std::string& fixture) {
        test::write_host_file(device_.host("My Documents/My Tallumo/" + fixture),
                              test::read_media(fixture));
        return L"\\My Documents\\My Tallumo\\" + platform::from_utf8(fixture);
    }
    size_t played_bytes() { return sound_->played_bytes().size(); }
};

TEST_F(DocumentPlayback, EveryFormatPlaysToItsEndWithTheTrackFieldsOfItsReader) {
    struct Case {
        const char* file;
        const wchar_t* format;
        s32 channels, rate, bits, bitrate;
        double seconds;
        // The MP3 reader's length counts what LAME puts before and after.
        double length_within;
    };
    const Case cases[] = {
        {"pcm_s16_mono_22050.wav", L"PCM", 1, 22050, 16, 352800, 1.0, 0.06},
        {"pcm_u8_stereo_11025.wav", L"PCM", 2, 11025, 8, 176400, 1.0, 0.06},
        {"adpcm_mono_22050.wav", L"ADPCM", 1, 22050, 16, 0, 1.0, 0.06},
        {"gsm_8000.wav", L"GSM", 1, 8000, 16, 0, 1.0, 0.06},
        {"tones_44100.mp3", L"mp3", 1, 44100, 16, 64000, 2.0, 0.1},
        {"tones_44100.ogg", L"Vorbis", 1, 44100, 16, 0, 2.0, 0.06},
        {"tones_44100.mpc", L"MPC", 1, 44100, 16, 0, 2.0, 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::wstring path = put_recording(c.file);
        Document& document = make();
        const size_t before = played_bytes();
        ASSERT_TRUE(document.play(path, 0));
        EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::stopped}));
        ASSERT_TRUE(document.play_session);
        EXPECT_EQ(document.track.path, path);
        EXPECT_EQ(document.track.format, c.format);
        EXPECT_EQ(document.track.channels, c.channels);
        EXPECT_EQ(document.track.rate, c.rate);
        EXPECT_EQ(document.track.bits, c.bits);
        if (c.bitrate != 0) {
            EXPECT_EQ(document.track.bitrate, c.bitrate);
        } else {
            EXPECT_GT(document.track.bitrate, 0);
        }
        EXPECT_NEAR(document.track.duration, c.seconds, c.length_within);
        // Without a tag: the file's name and its folder's.
        EXPECT_EQ(document.track.title, os::base_name(path));
        EXPECT_EQ(document.track.album, L"My Tallumo");

        const u64 awake = platform::system_idle_timer_resets();
        ASSERT_TRUE(test::eventually([&] { return document.player.is_stopped(); }));
        events_->clear();
        tick();
        EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::stopped})) << "player finished";
        EXPECT_FALSE(document.play_session);
        EXPECT_GT(platform::system_idle_timer_resets(), awake);
        // What played is the whole file, as 16-bit or 8-bit PCM of its rate.
        const double expected = c.seconds * c.rate * c.channels * (c.bits / 8);
        EXPECT_NEAR(double(played_bytes() - before), expected, 0.06 * expected);
        document_.reset();
    }
}

TEST_F(DocumentPlayback, PauseHoldsThePlayerAndStopEndsIt) {
    sound_->set_auto_output(false);
    Document& document = make();
    ASSERT_TRUE(document.play(put_recording("tones_44100.mp3"), 0));
    ASSERT_TRUE(test::eventually([&] { return sound_->output_queued() > 0; }));
    events_->clear();
    document.set_paused(true);
    EXPECT_TRUE(document.paused);
    EXPECT_TRUE(test::eventually([&] { return sound_->output_paused(); }));
    document.set_paused(false);
    EXPECT_TRUE(test::eventually([&] { return !sound_->output_paused(); }));
    EXPECT_EQ(events_->codes,
              (std::vector<s32>{DocumentEvent::pause_changed, DocumentEvent::pause_changed}));
    tick();
    EXPECT_TRUE(document.play_session) << "still playing";
    document.set_paused(true);
    document.stop();
    EXPECT_FALSE(document.paused);
    EXPECT_FALSE(document.play_session);
    EXPECT_EQ(events_->codes,
              (std::vector<s32>{DocumentEvent::pause_changed, DocumentEvent::pause_changed,
                                DocumentEvent::pause_changed, DocumentEvent::stopped}));
}

TEST_F(DocumentPlayback, ACardTakenOutWhilePlayingStopsWithTheListReloaded) {
    sound_->set_auto_output(false);
    std::filesystem::create_directories(device_.host("sd/My Documents/My Tallumo"));
    test::write_host_file(device_.host("sd/My Documents/My Tallumo/a.mp3"),
                          test::read_media("tones_44100.mp3"));
    device_.write_device_ini("[card]\nfolder = sd\ncapacity = 4000000000\n");
    Document& document = make();
    document.refresh();
    ASSERT_EQ(document.records.size(), 1u);
    ASSERT_TRUE(document.play(L"\\Storage Card\\My Documents\\My Tallumo\\a.mp3", 0));
    tick();
    std::filesystem::remove_all(device_.host("sd"));
    events_->clear();
    tick();
    EXPECT_EQ(events_->codes,
              (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::list_reloaded,
                                DocumentEvent::storage_problem}));
    EXPECT_FALSE(document.play_session);
    EXPECT_TRUE(document.records.empty());
}

TEST_F(DocumentPlayback, AFileNoReaderTakesLeavesNothingPlaying) {
    test::write_host_file(device_.host("My Documents/My Tallumo/text.wav"), std::string(3000, 'x'));
    Document& document = make();
    EXPECT_FALSE(document.play(L"\\My Documents\\My Tallumo\\text.wav", 0));
    EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::stopped}));
    EXPECT_FALSE(document.play_session);
    EXPECT_EQ(document.track.path, L"\\My Documents\\My Tallumo\\text.wav");
    EXPECT_EQ(document.track.title, L"text");
}

TEST_F(DocumentPlayback, PlayDuringARecordingFinishesItsFileFirst) {
    Document& document = make();
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    const std::wstring path = document.track.path;
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(run(1000));
    events_->clear();
    ASSERT_TRUE(document.play(path, 0));
    EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::stopped}));
    EXPECT_FALSE(document.record_session);
    EXPECT_EQ(document.track.format, L"mp3");
    EXPECT_EQ(document.track.artist, L"Record") << "from the tag";
    // The MP3 reader's length is the file's bytes at the bit rate: the tag's
    // and LAME's first frame count too.
    EXPECT_NEAR(document.track.duration, 1.0, 0.25);
    document.stop();
    test::DecodedMp3 mp3 = test::decode_mp3(file_bytes(path));
    EXPECT_NEAR(double(mp3.left.size()) - double(lame_delay), 44100.0, double(mp3_frame));
}

TEST_F(DocumentPlayback, AppendContinuesAWavInItsFormatAndIsRefusedOnVorbis) {
    const std::wstring wav = put_recording("pcm_s16_mono_22050.wav");
    Document& document = make();
    ASSERT_TRUE(document.play(wav, 0));
    events_->clear();
    ASSERT_TRUE(document.append());
    EXPECT_EQ(events_->codes,
              (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::recording_continued}));
    EXPECT_FALSE(document.play_session);
    ASSERT_TRUE(document.record_session);
    EXPECT_EQ(setting_path(), wav);
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(run(600));
    document.stop();
    EXPECT_DOUBLE_EQ(document.track.duration, 1.0) << "the length before this run";
    ASSERT_TRUE(document.play(wav, 0));
    EXPECT_EQ(document.track.format, L"PCM");
    EXPECT_NEAR(document.track.duration, 1.6, 1e-6);
    document.stop();

    const std::wstring ogg = put_recording("tones_44100.ogg");
    const std::string before = file_bytes(ogg);
    ASSERT_TRUE(document.play(ogg, 0));
    const TrackInfo played = document.track;
    events_->clear();
    EXPECT_FALSE(document.append());
    EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::stopped}));
    EXPECT_FALSE(document.record_session);
    // The track keeps the file's own values: nothing of MP3 goes into an Ogg file.
    EXPECT_EQ(document.track.format, L"Vorbis");
    EXPECT_EQ(document.track.rate, played.rate);
    EXPECT_EQ(document.track.bitrate, played.bitrate);
    EXPECT_EQ(document.track.duration, played.duration);
    EXPECT_EQ(file_bytes(ogg), before);
}

// The whole road on the document alone: record, pause, continue, stop, play.
TEST_F(DocumentPlayback, ARecordingIsMadePausedStoppedAndPlayedBack) {
    Document& document = make();
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    const std::wstring path = document.track.path;
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(run(600));
    document.set_paused(true);
    ASSERT_TRUE(run(400));
    document.set_paused(false);
    ASSERT_TRUE(run(400));
    document.stop();
    const size_t before = played_bytes();
    ASSERT_TRUE(document.play(path, 0));
    EXPECT_NEAR(document.track.duration, 1.0, 0.25);
    ASSERT_TRUE(test::eventually([&] { return document.player.is_stopped(); }));
    tick();
    EXPECT_FALSE(document.play_session);
    EXPECT_EQ(
        events_->codes,
        (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::recording_started,
                          DocumentEvent::pause_changed, DocumentEvent::pause_changed,
                          DocumentEvent::stopped, DocumentEvent::stopped, DocumentEvent::stopped}));
    // The player played the second of sound the file holds (and the sounds
    // before it, which the speaker kept apart).
    const double played = double(played_bytes() - before) / 2.0;
    EXPECT_NEAR(played - double(lame_delay), 44100.0, 2.0 * mp3_frame);
}

}  // namespace
