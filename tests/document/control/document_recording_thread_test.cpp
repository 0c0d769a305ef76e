#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_info.h"
#include "core/paths/path_text.h"
#include "document/phone/phone_state.h"
#include "platform/device/device_fs.h"
#include "platform/system/idle_timer.h"
#include "platform/system/memory_status.h"
#include "tests/document/control/record_fixture.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/test_phone.h"
#include "tests/support/vcards.h"

namespace {

using test::RecordFixture;

// LAME's encoder delay plus the decoder's: samples of silence ahead of the audio.
constexpr size_t lame_delay = 576 + 529;
constexpr size_t mp3_frame = 1152;
const std::wstring recordings = L"\\My Documents\\My Tallumo";

class DocumentRecording : public RecordFixture {};

ID3v2Tag tag_of(const std::string& file) {
    test::MemoryStream in(file);
    ID3v2Tag tag;
    (void)tag.read(in);
    return tag;
}

std::vector<std::string> frame_ids(const ID3v2Tag& tag) {
    std::vector<std::string> ids;
    for (const ID3Frame& frame : tag.frames())
        ids.emplace_back(reinterpret_cast<const char*>(frame.header()), 4);
    return ids;
}

// The road of a recording: 1.5 s of a tone, from the record button to the file.
TEST_F(DocumentRecording, ASineGoesWholeIntoATaggedMp3AndTheListAndTheSettings) {
    struct Case {
        const char* boost;
    };
    // clang-format off
    for (Case c : {Case{"BoostOff"},
                   Case{"Boost2"}}) {
        // clang-format on
        SCOPED_TRACE(c.boost);
        std::wstring boost = platform::from_utf8(c.boost);
        EXPECT_TRUE(os::reg_set_string(settings::key(), settings::boost, boost));
        Document& document = make();
        const u64 sounds_before = sound_->played().size();
        const u64 awake_before = platform::system_idle_timer_resets();

        ASSERT_TRUE(document.record(false, L"", L"", 0));
        EXPECT_EQ(events_->codes,
                  (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::recording_started}));
        ASSERT_EQ(document.records.size(), 1u);
        EXPECT_EQ(events_->indexes[1], 0);
        const std::wstring path = document.track.path;
        EXPECT_EQ(document.records[0].path, path);
        EXPECT_EQ(os::folder_part(path), recordings + L"\\");
        EXPECT_EQ(os::extension(path), L"mp3");
        EXPECT_EQ(document.track.artist, L"Record");
        EXPECT_EQ(document.track.album, L"Record");
        EXPECT_EQ(document.track.format, L"mp3");
        EXPECT_EQ(setting_path(), path);
        ASSERT_TRUE(capturing());
        ASSERT_TRUE(run(1500));
        EXPECT_GT(platform::system_idle_timer_resets(), awake_before);
        EXPECT_GT(document.level_meter.level(), 0.1);

        events_->clear();
        document.stop();
        EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::stopped}));
        EXPECT_FALSE(document.record_session);
        EXPECT_FALSE(document.recorder);
        EXPECT_NEAR(document.duration_counter.seconds(), 1.5, 1e-9);

        std::vector<test::PlayedSegment> played = sound_->played();
        ASSERT_EQ(played.size(), sounds_before + 2);
        EXPECT_TRUE(is_sound(played[sounds_before], "Voicbeep.wav"));
        EXPECT_TRUE(is_sound(played[sounds_before + 1], "RecEnd.wav"));

        const std::string file = file_bytes(path);
        ASSERT_GT(file.size(), 10u);
        EXPECT_EQ(file.substr(0, 5), std::string("ID3\x03\x00", 5));
        ID3v2Tag tag = tag_of(file);
        EXPECT_EQ(frame_ids(tag),
                  (std::vector<std::string>{"TPE1", "TIT2", "TALB", "TCON", "TYER", "TDAT"}));
        EXPECT_EQ(tag.text("TPE1"), L"Record");
        EXPECT_EQ(tag.text("TIT2"), document.track.title);
        EXPECT_EQ(tag.text("TCON"), L"Vellomir");
        // The manual clock starts on Saturday, 1 January 2000.
        EXPECT_EQ(tag.text("TYER"), L"2000");
        EXPECT_EQ(tag.text("TDAT"), L"0101");
        EXPECT_EQ(document.track.title.find(L"Saturday, January 01, 2000 12:00:0"), 0u);
        size_t frames = 0;
        for (const ID3Frame& frame : tag.frames()) frames += ID3Frame::header_size + frame.size();
        EXPECT_EQ(test::id3v2_size(file), 10 + frames + 1024) << "1024 bytes of padding";

        test::DecodedMp3 mp3 = test::decode_mp3(file);
        EXPECT_EQ(mp3.errors, 0);
        ASSERT_GT(mp3.frames, 0);
        EXPECT_EQ(mp3.rates[0], 44100);
        EXPECT_EQ(mp3.bit_rates[0], 64000);
        const size_t samples = size_t(1.5 * 44100);
        EXPECT_NEAR(double(mp3.left.size()) - double(lame_delay), double(samples),
                    double(mp3_frame));
        // The tone goes on into the last tenth of a second: no tail was lost.
        const double middle = test::rms(mp3.left, lame_delay + 22050, lame_delay + 44100);
        const double tail =
            test::rms(mp3.left, lame_delay + samples - 4410, lame_delay + samples - 200);
        EXPECT_GT(middle, 2000.0);
        EXPECT_GT(tail, 0.7 * middle);
        document_.reset();
    }
}

TEST_F(DocumentRecording, CallsGoIntoTheirFolderUnderTheCallersName) {
    test::TestPhone<> phone;
    const std::string picture = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'j');
    test::write_contact(device_, "ann.vcf", test::vcard("Ann", "+1 555 0100", picture));
    struct Case {
        const char* name;
        bool is_call;
        std::wstring caller, number;
        int kind;
        bool phone_call;  // the simulated phone has a talking incoming call
        bool ok;
        std::wstring folder, artist, album;
        bool with_picture;
        std::wstring file_prefix;  // when it is not the artist's
    };
    // A caller's name that climbs out of the folder.
    const wchar_t* const climbing = L"..\\..\\Windows\\x";
    // clang-format off
    const Case cases[] = {
        {"incoming", true, L"Ann", L"+1", 1, false, true, L"\\Incoming", L"Ann", L"Incoming", false, L""},
        {"outgoing by number", true, L"", L"+1", 2, false, true, L"\\Outgoing", L"+1", L"Outgoing", false, L""},
        {"direction unknown", true, L"", L"", 3, false, true, L"", L"Record", L"Record", false, L""},
        {"no call going on", true, L"", L"", 0, false, false, L"", L"", L"", false, L""},
        {"the phone's call", true, L"", L"", 0, true, true, L"\\Incoming", L"Bob", L"Incoming", false, L""},
        {"a contact's picture", true, L"Ann", L"+15550100", 1, false, true, L"\\Incoming", L"Ann", L"Incoming", true, L""},
        // The caller's name is outside input: its file stays in its folder.
        {"a name that is a path", true, climbing, L"", 1, false, true, L"\\Incoming", climbing, L"Incoming", false, L"   .. Windows x"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.phone_call) {
            phone.phone.incoming(L"+49 30 1234", L"Bob");
            EXPECT_TRUE(phone.phone.answer());
        }
        Document& document = make();
        EXPECT_EQ(document.record(c.is_call, c.caller, c.number, c.kind), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(events_->codes.empty());
            EXPECT_FALSE(document.record_session);
            document_.reset();
            continue;
        }
        EXPECT_EQ(events_->codes,
                  (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::recording_started}));
        EXPECT_EQ(document.recording_call, c.is_call);
        const std::wstring path = document.track.path;
        EXPECT_EQ(os::folder_part(path), recordings + c.folder + L"\\");
        const std::wstring prefix = c.file_prefix.empty() ? c.artist : c.file_prefix;
        EXPECT_EQ(os::file_name(path).find(prefix + L" "), 0u) << platform::to_utf8(path);
        EXPECT_EQ(document.track.artist, c.artist);
        EXPECT_EQ(document.track.album, c.album);
        document.stop();
        EXPECT_FALSE(document.recording_call);
        ID3v2Tag tag = tag_of(file_bytes(path));
        EXPECT_EQ(tag.text("TPE1"), c.artist);
        EXPECT_EQ(tag.text("TALB"), c.album);
        EXPECT_EQ(tag.find("APIC") != tag.frames().end(), c.with_picture);
        document_.reset();
        if (c.phone_call) {
            EXPECT_TRUE(phone.phone.hang_up());
        }
    }
}

TEST_F(DocumentRecording, TheLargestCardWithRoomTakesTheRecordingElseMainMemory) {
    std::filesystem::create_directories(device_.host("sd1"));
    std::filesystem::create_directories(device_.host("sd2"));
    struct Case {
        const char* name;
        const char* large_free;
        std::wstring folder;
    };
    const Case cases[] = {
        {"room on the largest", "3000000000", L"\\Storage Card2\\My Documents\\My Tallumo\\"},
        {"largest nearly full", "999999", L"\\My Documents\\My Tallumo\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_.write_device_ini(std::string("[card]\nfolder = sd1\ncapacity = 1000000000\n"
                                             "free = 900000000\n[card]\nfolder = sd2\n"
                                             "capacity = 4000000000\nfree = ") +
                                 c.large_free + "\n");
        Document& document = make();
        ASSERT_TRUE(document.record(false, L"", L"", 0));
        EXPECT_EQ(os::folder_part(document.track.path), c.folder);
        document.stop();
        EXPECT_TRUE(file_exists(document.track.path));
        document_.reset();
    }
}

TEST_F(DocumentRecording, FailuresStopWithTheirEvents) {
    Document& document = make();

    // A second record while one runs changes nothing.
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    const std::wstring first = document.track.path;
    events_->clear();
    EXPECT_FALSE(document.record(false, L"Other", L"", 0));
    EXPECT_TRUE(events_->codes.empty());
    EXPECT_EQ(document.track.path, first);
    document.stop();

    // A microphone that cannot open: the file goes again.
    sound_->script_input({platform::wave_bad_device, platform::wave_ok, false, 0});
    events_->clear();
    EXPECT_FALSE(document.record(false, L"Failing", L"", 0));
    EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::stopped}));
    EXPECT_FALSE(document.record_session);
    EXPECT_FALSE(file_exists(document.track.path));
    EXPECT_EQ(document.records.size(), 1u);
    sound_->script_input({});

    // Free memory runs low: the queue refuses chunks and the tick stops.
    ASSERT_TRUE(document.record(false, L"Low", L"", 0));
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(run(400));
    platform::set_memory_status_function([]() -> std::uint64_t { return 1000; });
    events_->clear();
    clock_.advance(200);
    sound_->follow_clock();
    EXPECT_TRUE(test::eventually([&] { return !document.active_buffer.is_valid(); }));
    tick();
    platform::set_memory_status_function(nullptr);
    EXPECT_EQ(events_->codes,
              (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::device_too_slow}));
    EXPECT_FALSE(document.record_session);
    EXPECT_TRUE(document.active_buffer.is_valid()) << "valid again for the next recording";
}

// The host's limit on the size of a file written by this process, for the
// lifetime of the object.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

// A file that may grow no further (a full card, the host's file-size limit):
// the writer fails, the tick stops with event 10, and the process goes on.
TEST_F(DocumentRecording, AWriterThatCannotWriteStopsWithEvent10) {
    Document& document = make();
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    ASSERT_TRUE(capturing());
    {
        FileSizeLimit limit(6000);
        events_->clear();
        ASSERT_TRUE(run(1400));
    }
    EXPECT_EQ(events_->codes,
              (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::writer_failed}));
    EXPECT_FALSE(document.record_session);
    EXPECT_EQ(file_bytes(document.track.path).size(), 6000u);
}

TEST_F(DocumentRecording, ACardTakenOutStopsTheRecordingAndTheListIsReloaded) {
    std::filesystem::create_directories(device_.host("sd"));
    device_.write_device_ini("[card]\nfolder = sd\ncapacity = 4000000000\nfree = 3000000000\n");
    Document& document = make();
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    ASSERT_EQ(os::path_root(document.track.path), L"\\Storage Card\\");
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(run(400));
    std::filesystem::remove_all(device_.host("sd"));
    events_->clear();
    tick();
    EXPECT_EQ(events_->codes,
              (std::vector<s32>{DocumentEvent::stopped, DocumentEvent::list_reloaded,
                                DocumentEvent::storage_problem}));
    EXPECT_FALSE(document.record_session);
    EXPECT_TRUE(document.records.empty());
}

// Main memory does not go away, but its files can: a program that ignores the
// sharing rule deletes or moves what the recording writes.
TEST_F(DocumentRecording, ARecordingWhoseFileIsGoneStopsWithTheStorageError) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*change)(const std::string& file, const std::string& folder);
        bool listed_after;  // a file is at the recording's path afterwards
    };
    const auto delete_folder = [](const std::string&, const std::string& folder) {
        fs::remove_all(folder);
    };
    const auto move_folder = [](const std::string&, const std::string& folder) {
        fs::rename(folder, folder + " moved");
    };
    const auto unlink_file = [](const std::string& file, const std::string&) { fs::remove(file); };
    const auto replace_file = [](const std::string& file, const std::string&) {
        fs::remove(file);
        test::write_host_file(file, "another");
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"its folder deleted", delete_folder, false},
        {"its folder moved away", move_folder, false},
        {"the file unlinked", unlink_file, false},
        {"the file unlinked and another put at its name", replace_file, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document& document = make();
        ASSERT_TRUE(document.record(false, L"", L"", 0));
        ASSERT_EQ(os::path_root(document.track.path), L"\\");
        ASSERT_TRUE(capturing());
        ASSERT_TRUE(run(400));
        std::string file;
        ASSERT_TRUE(platform::host_path(document.track.path, &file));
        const std::string folder = file.substr(0, file.find_last_of('/'));
        c.change(file, folder);
        events_->clear();
        tick();
        const std::vector<s32> expected =
            c.listed_after
                ? std::vector<s32>{DocumentEvent::stopped, DocumentEvent::storage_problem}
                : std::vector<s32>{DocumentEvent::stopped, DocumentEvent::list_reloaded,
                                   DocumentEvent::storage_problem};
        EXPECT_EQ(events_->codes, expected);
        EXPECT_FALSE(document.record_session);
        EXPECT_EQ(document.records.size(), c.listed_after ? 1u : 0u);
        for (const RecordInfo& r : document.records) EXPECT_TRUE(file_exists(r.path));
        fs::remove_all(folder);
        fs::remove_all(folder + " moved");
        document_.reset();
    }
}

TEST_F(DocumentRecording, PauseHoldsTheCounterWhileTheLevelMovesAndResumeGoesOnInTheSameFile) {
    Document& document = make();
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    const std::wstring path = document.track.path;
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(run(600));
    const double before = document.duration_counter.seconds();
    EXPECT_NEAR(before, 0.6, 1e-9);

    events_->clear();
    document.set_paused(true);
    EXPECT_EQ(events_->codes, (std::vector<s32>{DocumentEvent::pause_changed}));
    EXPECT_TRUE(document.paused);
    sound_->set_signal(test::FakeSignal::sine, 440, 2000);
    ASSERT_TRUE(run(600));
    EXPECT_EQ(document.duration_counter.seconds(), before);
    EXPECT_NEAR(document.level_meter.level(), 2000.0 / 32768, 0.01) << "the display goes on";

    document.set_paused(false);
    EXPECT_FALSE(document.paused);
    ASSERT_TRUE(run(400));
    EXPECT_NEAR(document.duration_counter.seconds(), 1.0, 1e-9);
    document.stop();
    EXPECT_EQ(document.track.path, path);
    test::DecodedMp3 mp3 = test::decode_mp3(file_bytes(path));
    EXPECT_NEAR(double(mp3.left.size()) - double(lame_delay), 44100.0, double(mp3_frame));
}

TEST_F(DocumentRecording, VoiceActivationStopsTheWritingInSilenceAndALoudChunkResumesIt) {
    Document& document = make();
    document.level_meter.set_threshold(0.1);
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(run(400));
    EXPECT_NEAR(document.duration_counter.seconds(), 0.4, 1e-9);

    sound_->set_signal(test::FakeSignal::silence);
    ASSERT_TRUE(run(2000));
    // Counted until the meter had heard 2 s of silence.
    const double at_silence = document.duration_counter.seconds();
    EXPECT_GT(at_silence, 2.0);
    ASSERT_TRUE(run(500));
    EXPECT_EQ(document.duration_counter.seconds(), at_silence) << "2.5 s of silence";
    EXPECT_EQ(document.level_meter.consumer(), nullptr);

    sound_->set_signal(test::FakeSignal::sine, 440, 8000);
    ASSERT_TRUE(run(400));
    EXPECT_EQ(document.level_meter.consumer(), &document.duration_counter);
    EXPECT_GT(document.duration_counter.seconds(), at_silence);
    document.stop();
}

TEST_F(DocumentRecording, TwoRecordingsInOneSecondGetTwoFiles) {
    Document& document = make();
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    const std::wstring first = document.track.path;
    document.stop();
    ASSERT_TRUE(document.record(false, L"", L"", 0));
    const std::wstring second = document.track.path;
    document.stop();
    EXPECT_EQ(os::strip_extension(second), os::strip_extension(first) + L"~1");
    EXPECT_EQ(document.records.size(), 2u);
    EXPECT_TRUE(file_exists(first));
    EXPECT_TRUE(file_exists(second));
}

}  // namespace
