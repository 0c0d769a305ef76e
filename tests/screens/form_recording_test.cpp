#include "screens/form_recording.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/files/file_info.h"
#include "core/paths/path_text.h"
#include "core/registry/registry.h"
#include "document/settings/quality_presets.h"
#include "platform/display/pixel_buffer.h"
#include "screens/form_edit.h"
#include "screens/form_main.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/button_element.h"
#include "skin/elements/progress_bar.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/text_element/text_element.h"
#include "skin_tools/skin_compiler.h"
#include "skin_tools/skin_text.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/signals.h"
#include "tests/support/wait.h"

namespace {

// A record session that holds nothing but a writer status with a given count
// of bytes written, so that the screen's size can be checked without an
// encoder.
class CountingSession : public RecordSession {
  public:
    explicit CountingSession(s32 bytes) : status_(bytes) {}
    Consumer<AudioChunk>* head() override { return &sink_; }
    WriterStatus* writer_status() override { return &status_; }
    bool finish() override { return true; }

  private:
    class Status : public WriterStatus {
      public:
        explicit Status(s32 bytes) : bytes_(bytes) {}
        bool is_ok() override { return true; }
        s32 bytes_written() override { return bytes_; }
        bool finish() override { return true; }

      private:
        s32 bytes_;
    };
    Status status_;
    test::SinkNode<AudioChunk> sink_;
};

// Holds the first chunk the ActiveBuffer pushes on until it is opened, so that
// what comes after it stays queued there.
class Gate : public Consumer<AudioChunk> {
  public:
    void on_data(const AudioChunk&) override {
        std::unique_lock<std::mutex> lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(test::kPatienceMs / 1000),
                          [&] { return open_; });
    }
    bool wait_for_first() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(test::kPatienceMs / 1000),
                                 [&] { return arrived_ > 0; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

std::wstring wide(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// 16-bit mono PCM of that many seconds at rate, at half of full scale.
AudioChunk tone(double seconds, s32 rate = 44100, s32 channels = 1) {
    const size_t frames = size_t(seconds * rate);
    std::vector<s16> samples;
    for (s16 s : test::sine(frames, 16384, 440, rate))
        for (s32 c = 0; c < channels; ++c) samples.push_back(s);
    return test::pcm16(samples, rate, channels);
}

// The device the recording screen is tried on: the file microphone holds half
// a second of a tone in the format of a new recording, and one storage card of
// 2,000,000 free bytes takes the recordings.
struct RecordingDevice {
    static constexpr double mic_seconds = 0.5;
    explicit RecordingDevice(const test::TempDevice& device) {
        test::write_host_file(
            device.host("mic.wav"),
            test::wav_file(test::sine(size_t(mic_seconds * 44100), 16384, 440, 44100), 44100));
        std::string ini = test::read_host_file(device.host("device.ini"));
        const std::string audio = "[audio]\n";
        const size_t at = ini.find(audio);
        if (at != std::string::npos)
            ini.insert(at + audio.size(), "input = mic.wav\n");
        ini +=
            "[card]\nname = Storage Card\nfolder = card\ncapacity = 4000000000\n"
            "free = 2000000\n";
        test::write_host_file(device.host("card/.keep"), "");
        device.write_device_ini(ini);
    }
};

// A skin with every node the screen needs, each child of the type the screen
// takes it as, and of the boost button's marks only those given.
std::wstring small_skin(const std::vector<std::wstring>& marks) {
    auto child = [](const std::wstring& type, const std::wstring& id, const std::wstring& inner) {
        return L"child {\nstring type = \"" + type + L"\"\nstring id = \"" + id + L"\"\n" + inner +
               L"}\n";
    };
    std::wstring boost_marks;
    for (const std::wstring& mark : marks) boost_marks += child(L"image", mark, L"");
    std::wstring recording = L"node FormRecording {\nstring type = \"node\"\n";
    recording += child(L"image", L"icon", L"");
    for (const wchar_t* id : {L"frmArtist", L"frmElapsed", L"frmLeft", L"frmInfo", L"frmSize"})
        recording += child(L"text", id, L"");
    for (const wchar_t* id : {L"btnName", L"btnClose", L"btnPause", L"btnResume", L"btnSpeakerOn",
                              L"btnSpeakerOff", L"btnVAS"})
        recording += child(L"button", id, L"");
    recording += child(L"button", L"btnBoost", boost_marks);
    recording += child(L"progress", L"pbLevel", L"") + child(L"progress", L"pbVAS", L"");
    recording += L"}\n";
    const std::wstring menu = L"node Menu {\nstring type = \"node\"\n" +
                              child(L"node", L"panel", child(L"vlist", L"vlist", L"")) + L"}\n";
    const std::wstring edit = L"node FormEdit {\nstring type = \"node\"\n" +
                              child(L"edit", L"edit", L"") + child(L"button", L"btnOk", L"") +
                              child(L"button", L"btnCancel", L"") + L"}\n";
    return recording + menu + edit;
}

class FormRecordingTest : public test::ScreenFixture {
  protected:
    FormRecordingTest() {
        app_.show_form(&main_, false);
        run_frames(1);
    }
    ~FormRecordingTest() override {
        // The chain's threads end before the screens go.
        document_.stop();
        document_.record_session.reset();
    }

    FormRecording& screen() { return *main_.recording(); }

    // A recording started with the main screen's record button, its screen
    // on top, and the whole microphone file through the chain.
    bool start_recording() {
        if (!tap(L"btnRecord"))
            return false;
        run_frames(1);
        if (!document_.record_session || top_form() != &screen())
            return false;
        return settle();
    }
    // The microphone's file has reached the counter and the queue is empty.
    bool settle() {
        return test::wait_until(
            [&] {
                return document_.duration_counter.seconds() >=
                           RecordingDevice::mic_seconds - 1e-9 &&
                       document_.active_buffer.is_idle();
            },
            test::deadline_in());
    }
    // Chunks into the chain behind the microphone, as if it still captured.
    void capture(double seconds) { document_.level_meter.on_data(tone(seconds)); }

    // The recording screen shown for the Document's track, as the main
    // screen does for a new recording.
    void show_screen() {
        screen().refresh_track(true);
        app_.show_form(&screen(), false);
        run_frames(1);
    }

    static std::wstring text_of(TextElement* e) { return e ? e->text() : L"(none)"; }
    static bool visible(Element* e) { return e && e->is_visible(); }
    static u32 setting(const wchar_t* name) {
        u32 value = 0xFFFFFFFF;
        (void)os::reg_get_dword(settings::key(), name, &value);
        return value;
    }

    // The screen's dialog: the title typed into it and OK or Cancel tapped.
    void rename_through_dialog(const std::wstring& title, const wchar_t* button) {
        ASSERT_TRUE(tap(screen().name_button()));
        run_frames(1);
        ASSERT_EQ(top_form(), screen().edit_form());
        EXPECT_EQ(screen().edit_form()->edit()->text(), screen().name_button()->text());
        screen().edit_form()->edit()->set_text(title);
        ASSERT_TRUE(tap(button));
        run_frames(1);
    }
    // Down at a point, moves through the others, up at the last one.
    void drag(const std::vector<Point>& points) {
        post(platform::WM_LBUTTONDOWN, 0, platform::pack_point(points.front().x, points.front().y));
        for (size_t i = 1; i < points.size(); ++i)
            post(platform::WM_MOUSEMOVE, 1, platform::pack_point(points[i].x, points[i].y));
        post(platform::WM_LBUTTONUP, 0, platform::pack_point(points.back().x, points.back().y));
    }
    // The track's entry in the Document's list.
    const RecordInfo* entry_of_track() const {
        for (const RecordInfo& r : document_.records)
            if (os::same_path(r.path, document_.track.path))
                return &r;
        return nullptr;
    }

    RecordingDevice recording_device_{device_};
    FormMain main_{&store_};
};

// The state the screen is drawn from, set on the Document by hand: the track,
// the seconds counted, the level, and a session with what its writer wrote and
// what waits in the queue.
struct ChainState {
    const char* name;
    s32 bitrate;
    s32 rate;
    s32 bits;
    double duration;  // the length of the file before this run
    double counted;   // seconds through the counter, also queued
    s32 channels;     // of the queued audio
    bool session;     // with a session, written bytes are 20,000
    const char* elapsed;
    const char* left;  // 2,000,000 bytes free on the card
    const char* size;  // without a session: the file, 3,000 bytes
};

class FormRecordingStateTest : public FormRecordingTest {
  protected:
    // The Document as the row has it; the first chunk the ActiveBuffer hands
    // on waits at the gate, so that what the counter passes on stays queued.
    void set_state(const ChainState& row) {
        document_.track = TrackInfo(L"\\Storage Card\\Rec\\Talk.mp3");
        document_.track.artist = L"Record";
        document_.track.title = L"Talk";
        document_.track.album = L"Record";
        document_.track.format = L"mp3";
        document_.track.channels = row.channels;
        document_.track.rate = row.rate;
        document_.track.bits = row.bits;
        document_.track.bitrate = row.bitrate;
        document_.track.duration = row.duration;
        test::write_host_file(device_.host("card/Rec/Talk.mp3"), std::string(3000, 'x'));
        if (row.session)
            document_.record_session = std::make_unique<CountingSession>(20000);
        gate_ = std::make_unique<Gate>();
        connect<AudioChunk>(&document_.active_buffer, gate_.get());
        document_.active_buffer.on_data(tone(0.01));
        ASSERT_TRUE(gate_->wait_for_first());
        document_.duration_counter.reset();
        document_.duration_counter.on_data(tone(row.counted, 44100, row.channels));
    }
    void release_queue() {
        if (!gate_)
            return;
        gate_->open();
        EXPECT_TRUE(document_.active_buffer.wait_until_idle(test::kPatienceSeconds));
        connect<AudioChunk>(&document_.active_buffer, nullptr);
        document_.record_session.reset();
        gate_.reset();
    }
    ~FormRecordingStateTest() override { release_queue(); }

    std::unique_ptr<Gate> gate_;
};

TEST_F(FormRecordingStateTest, EveryFrameShowsWhatTheChainReports) {
    const ChainState rows[] = {
        // 176,400 bytes queued scale to 16,000 encoded at 64 kbit/s.
        {"new recording", 64000, 44100, 16, 0.0, 2.0, 1, true, "0:00:02", "0:04:10", "35K"},
        {"continued file", 32000, 44100, 16, 61.5, 2.0, 1, true, "0:01:03", "0:08:20", "27K"},
        // The channels are not part of the ratio.
        {"stereo queue", 64000, 44100, 16, 0.0, 2.0, 2, true, "0:00:02", "0:04:10", "50K"},
        {"bit rate 0", 0, 44100, 16, 0.0, 2.0, 1, true, "0:00:02", "", "19K"},
        {"rate 0", 64000, 0, 16, 0.0, 2.0, 1, true, "0:00:02", "0:04:10", "19K"},
        {"sample size 0", 64000, 44100, 0, 0.0, 2.0, 1, true, "0:00:02", "0:04:10", "19K"},
        {"no session", 64000, 44100, 16, 0.0, 2.0, 1, false, "0:00:02", "0:04:10", "2K"},
    };
    for (const ChainState& row : rows) {
        SCOPED_TRACE(row.name);
        set_state(row);
        show_screen();
        // The meter measures channel 0 and reports it for every channel; the
        // bar shows the louder one.
        document_.level_meter.on_data(tone(0.1));
        run_frames(1, 1);
        EXPECT_EQ(text_of(screen().frm_elapsed()), wide(row.elapsed));
        EXPECT_EQ(text_of(screen().frm_left()), wide(row.left));
        EXPECT_EQ(text_of(screen().frm_size()), wide(row.size));
        EXPECT_NEAR(screen().pb_level()->value(), 0.5, 0.001);
        release_queue();
    }
}

// The boost button's two marks are required like the screen's other children.
TEST_F(FormRecordingTest, ASkinWithoutABoostMarkIsRefusedWhenLoaded) {
    struct Case {
        std::vector<std::wstring> marks;
        const wchar_t* missing;  // null: loads
    };
    const Case cases[] = {
        {{L"BoostOn", L"BoostOff"}, nullptr},
        {{L"BoostOff"}, L"BoostOn"},
        {{L"BoostOn"}, L"BoostOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing ? narrow(c.missing) : "complete");
        SkinSource source;
        std::wstring error;
        ASSERT_TRUE(parse_skin_text(small_skin(c.marks), &source, &error)) << narrow(error);
        std::string image;
        ASSERT_TRUE(compile_skin(source, &image, &error)) << narrow(error);
        test::write_host_file(device_.host("Temp/small.skin"), image);
        PropertiesImpl store;
        ASSERT_TRUE(Properties::load_skin(store, L"\\Temp\\small.skin", ScreenInfo()));
        if (!c.missing) {
            EXPECT_NO_THROW(FormRecording(&store, nullptr));
            continue;
        }
        try {
            FormRecording screen(&store, nullptr);
            ADD_FAILURE() << "loaded without the mark";
        } catch (const kadrum::NodeNotFound& e) {
            EXPECT_EQ(e.child_id, c.missing);
        }
    }
}

TEST_F(FormRecordingTest, RecordButtonOpensTheScreenWithTheNewTrack) {
    ASSERT_TRUE(start_recording());
    EXPECT_EQ(stack(), (std::vector<Element*>{&main_, &screen()}));
    EXPECT_EQ(screen().name_button()->text(), document_.track.title);
    EXPECT_EQ(text_of(screen().frm_artist()), L"Record");
    EXPECT_EQ(text_of(screen().frm_info()), L"44kHz 16bit 64kbps");
    run_frames(2);
    EXPECT_EQ(text_of(screen().frm_elapsed()), L"0:00:00");
    EXPECT_EQ(text_of(screen().frm_left()), L"0:04:10");
}

// The volume is not asked on every frame: a change of its free space shows
// within a second of frames.
TEST_F(FormRecordingTest, TheFreeSpaceIsAskedOnceASecond) {
    ASSERT_TRUE(start_recording());
    run_frames(1);
    ASSERT_EQ(text_of(screen().frm_left()), L"0:04:10");
    std::string ini = test::read_host_file(device_.host("device.ini"));
    const size_t at = ini.find("free = 2000000");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, std::string("free = 2000000").size(), "free = 1000000");
    device_.write_device_ini(ini);
    run_frames(5);
    EXPECT_EQ(text_of(screen().frm_left()), L"0:04:10");
    run_frames(50);
    EXPECT_EQ(text_of(screen().frm_left()), L"0:02:05");
}

TEST_F(FormRecordingTest, PauseHoldsTheElapsedTimeAndResumeGoesOn) {
    ASSERT_TRUE(start_recording());
    ASSERT_TRUE(tap(screen().pause_button()));
    EXPECT_TRUE(document_.paused);
    EXPECT_FALSE(visible(screen().pause_button()));
    EXPECT_TRUE(visible(screen().resume_button()));

    capture(2.0);
    run_frames(1);
    EXPECT_DOUBLE_EQ(document_.duration_counter.seconds(), RecordingDevice::mic_seconds);
    EXPECT_EQ(text_of(screen().frm_elapsed()), L"0:00:00");

    ASSERT_TRUE(tap(screen().resume_button()));
    EXPECT_FALSE(document_.paused);
    EXPECT_TRUE(visible(screen().pause_button()));
    EXPECT_FALSE(visible(screen().resume_button()));
    capture(2.0);
    run_frames(1);
    EXPECT_EQ(text_of(screen().frm_elapsed()), L"0:00:02");
}

TEST_F(FormRecordingTest, PauseFromElsewhereSwapsTheButtons) {
    ASSERT_TRUE(start_recording());
    document_.set_paused(true);
    EXPECT_FALSE(visible(screen().pause_button()));
    EXPECT_TRUE(visible(screen().resume_button()));
    document_.set_paused(false);
    EXPECT_TRUE(visible(screen().pause_button()));
    EXPECT_FALSE(visible(screen().resume_button()));
}

TEST_F(FormRecordingTest, TheTitleIsGivenAtTheCloseAndCancelKeepsIt) {
    ASSERT_TRUE(start_recording());
    const std::wstring first = document_.track.title;

    rename_through_dialog(L"Other", L"btnCancel");
    EXPECT_EQ(top_form(), &screen());
    EXPECT_EQ(screen().name_button()->text(), first);

    rename_through_dialog(L"Interview", L"btnOk");
    EXPECT_EQ(top_form(), &screen());
    EXPECT_EQ(screen().name_button()->text(), L"Interview");
    // Not before the recording ends.
    EXPECT_EQ(document_.track.title, first);

    ASSERT_TRUE(tap(screen().close_button()));
    EXPECT_FALSE(document_.record_session);
    EXPECT_EQ(document_.track.title, L"Interview");
    EXPECT_NE(os::file_name(document_.track.path).find(L"Interview"), std::wstring::npos);
    EXPECT_TRUE(FileInfo(document_.track.path).exists());
    const RecordInfo* entry = entry_of_track();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, L"Interview");
    EXPECT_EQ(stack(), std::vector<Element*>{&main_});
}

// However the recording ends, the title given on the screen is kept and the
// screen leaves the stack.
TEST_F(FormRecordingTest, EveryStopKeepsTheTitle) {
    enum Cause { close_button, call_end, writer_failure, plain_stop };
    struct Stop {
        const char* name;
        Cause cause;
    };
    const Stop stops[] = {
        {"close button", close_button},
        {"end of the call", call_end},
        {"writer failure", writer_failure},
        {"plain stop, as Exit makes it", plain_stop},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.name);
        const bool call = s.cause == call_end;
        if (call) {
            ASSERT_TRUE(document_.record(true, L"Bob", L"5550100", 1));
            run_frames(1);
            ASSERT_TRUE(settle());
        } else {
            ASSERT_TRUE(start_recording());
        }
        const std::wstring title = std::wstring(L"Title ") + (call ? L"call" : L"plain");
        rename_through_dialog(title, L"btnOk");
        switch (s.cause) {
            case close_button:
                tap(screen().close_button());
                break;
            case call_end:
                document_.on_call_stop();
                break;
            case writer_failure:
                document_.stop_with_error(DocumentEvent::writer_failed);
                break;
            case plain_stop:
                document_.stop();
                break;
        }
        run_frames(1);
        EXPECT_FALSE(document_.record_session);
        EXPECT_EQ(document_.track.title, title);
        EXPECT_TRUE(FileInfo(document_.track.path).exists());
        EXPECT_FALSE(on_stack(&screen()));
        EXPECT_EQ(stack().front(), &main_);
        EXPECT_EQ(stack().size(), s.cause == writer_failure ? 2u : 1u);
        // The error dialog, when there is one, goes before the next step.
        if (s.cause == writer_failure)
            app_.close_form(top_form());
    }
}

TEST_F(FormRecordingTest, ACallEndingWhileTheRenameDialogIsOpen) {
    const struct {
        const char* name;
        const wchar_t* confirmed;  // a title given with OK before, or none
    } rows[] = {
        {"nothing confirmed", nullptr},
        {"a title confirmed before", L"Roof"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(document_.record(true, L"Bob", L"5550100", 1));
        run_frames(1);
        ASSERT_TRUE(settle());
        const std::wstring title = row.confirmed ? row.confirmed : document_.track.title;
        if (row.confirmed)
            rename_through_dialog(row.confirmed, L"btnOk");
        ASSERT_TRUE(tap(screen().name_button()));
        run_frames(1);
        ASSERT_EQ(stack(), (std::vector<Element*>{&main_, &screen(), screen().edit_form()}));
        screen().edit_form()->edit()->set_text(L"Call about the roof");

        document_.on_call_stop();
        run_frames(1);
        // What was typed but never confirmed is no title: the recording keeps
        // the one it had, and neither form stays on the stack.
        EXPECT_EQ(document_.track.title, title);
        EXPECT_TRUE(FileInfo(document_.track.path).exists());
        EXPECT_EQ(stack(), std::vector<Element*>{&main_});
    }

    // The next recording shows its screen once, without the old dialog.
    ASSERT_TRUE(start_recording());
    EXPECT_EQ(stack(), (std::vector<Element*>{&main_, &screen()}));
    EXPECT_EQ(screen().name_button()->text(), document_.track.title);
}

// Every stop sends the same event, also those of the player and the one that
// begins a recording; only the stop of the recording the screen was shown for
// gives a title.
TEST_F(FormRecordingTest, OnlyTheRecordingsOwnStopGivesTheTitle) {
    ASSERT_TRUE(start_recording());
    rename_through_dialog(L"First", L"btnOk");
    ASSERT_TRUE(tap(screen().close_button()));
    ASSERT_EQ(document_.track.title, L"First");
    const std::wstring first_path = document_.track.path;

    ASSERT_TRUE(start_recording());
    const std::wstring second = document_.track.title;
    EXPECT_NE(second, L"First");
    EXPECT_EQ(screen().name_button()->text(), second);
    ASSERT_TRUE(tap(screen().close_button()));
    EXPECT_EQ(document_.track.title, second);

    // The player's track is not the screen's recording.
    ASSERT_TRUE(document_.play(first_path, 0));
    document_.stop();
    EXPECT_EQ(document_.track.title, L"First");
    EXPECT_TRUE(FileInfo(first_path).exists());
}

TEST_F(FormRecordingTest, SpeakerButtonsFollowOnlyThePhonesReport) {
    show_screen();
    EXPECT_FALSE(visible(screen().speaker_on_button()));
    EXPECT_FALSE(visible(screen().speaker_off_button()));

    document_.in_call = true;
    document_.speaker_on = false;
    document_.notify({DocumentEvent::call_state_changed, 0});
    EXPECT_TRUE(visible(screen().speaker_on_button()));
    EXPECT_FALSE(visible(screen().speaker_off_button()));

    ASSERT_TRUE(tap(screen().speaker_on_button()));
    EXPECT_TRUE(document_.speaker);
    EXPECT_EQ(setting(settings::speaker), 1u);
    // The wish is not the phone's state: nothing changes until it reports.
    EXPECT_TRUE(visible(screen().speaker_on_button()));
    EXPECT_FALSE(visible(screen().speaker_off_button()));

    document_.speaker_on = true;
    document_.notify({DocumentEvent::call_state_changed, 0});
    EXPECT_FALSE(visible(screen().speaker_on_button()));
    EXPECT_TRUE(visible(screen().speaker_off_button()));

    ASSERT_TRUE(tap(screen().speaker_off_button()));
    EXPECT_FALSE(document_.speaker);
    EXPECT_EQ(setting(settings::speaker), 0u);
    EXPECT_TRUE(visible(screen().speaker_off_button()));

    document_.in_call = false;
    document_.notify({DocumentEvent::call_state_changed, 0});
    EXPECT_FALSE(visible(screen().speaker_on_button()));
    EXPECT_FALSE(visible(screen().speaker_off_button()));

    store_.send_reload_skin();
    EXPECT_FALSE(visible(screen().speaker_on_button()));
    EXPECT_FALSE(visible(screen().speaker_off_button()));
}

TEST_F(FormRecordingTest, TheVoiceLevelIsDraggedAndSavedOnRelease) {
    show_screen();
    ButtonElement* area = screen().vas_button();
    const int y = area->y() + area->height() / 2;
    const int left = area->x();
    const int width = area->width();
    ASSERT_GT(width, 0);

    post(platform::WM_LBUTTONDOWN, 0, platform::pack_point(left + width / 4, y));
    EXPECT_NEAR(screen().pb_vas()->value(), 0.25, 0.01);
    EXPECT_NEAR(document_.level_meter.threshold(), 0.25, 0.01);
    // Beyond either end the level stops at the end.
    post(platform::WM_MOUSEMOVE, 1, platform::pack_point(left + width + 40, y));
    EXPECT_DOUBLE_EQ(document_.level_meter.threshold(), 1.0);
    post(platform::WM_MOUSEMOVE, 1, platform::pack_point(left - 40, y));
    EXPECT_DOUBLE_EQ(document_.level_meter.threshold(), 0.0);
    post(platform::WM_MOUSEMOVE, 1, platform::pack_point(left + width / 2, y));
    EXPECT_EQ(setting(settings::vas_level), 0xFFFFFFFFu) << "saved before the release";

    post(platform::WM_LBUTTONUP, 0, platform::pack_point(left + width / 2, y));
    EXPECT_NEAR(document_.level_meter.threshold(), 0.5, 0.01);
    EXPECT_EQ(setting(settings::vas_level), settings::to_fixed(document_.level_meter.threshold()));
}

TEST_F(FormRecordingTest, BoostMenuMarksTheSettingAndSwitchesTheButtonAtOnce) {
    show_screen();
    EXPECT_FALSE(visible(screen().boost_on()));
    EXPECT_TRUE(visible(screen().boost_off()));

    ASSERT_TRUE(tap(screen().boost_button()));
    ASSERT_EQ(top_form(), &screen().menu());
    const std::vector<MenuItem>& items = screen().menu().items();
    ASSERT_EQ(items.size(), 5u);
    const wchar_t* names[] = {L"BoostOff", L"Boost1", L"Boost2", L"Boost3", L"Cancel"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].name, names[i]);
        EXPECT_EQ(items[i].caption, L"");
        EXPECT_FALSE(items[i].checked);
    }
    EXPECT_EQ(items[0].style, L"MenuElementUnchecked");

    screen().menu().on_select(screen().menu().vlist(), 2);
    EXPECT_EQ(document_.boost, L"Boost2");
    std::wstring stored;
    EXPECT_TRUE(os::reg_get_string(settings::key(), settings::boost, &stored));
    EXPECT_EQ(stored, L"Boost2");
    EXPECT_TRUE(visible(screen().boost_on()));
    EXPECT_FALSE(visible(screen().boost_off()));
    EXPECT_FALSE(on_stack(&screen().menu()));
    EXPECT_EQ(top_form(), &screen());

    ASSERT_TRUE(tap(screen().boost_button()));
    ASSERT_EQ(screen().menu().items().size(), 5u);
    EXPECT_EQ(screen().menu().items()[0].style, L"");
    EXPECT_TRUE(screen().menu().items()[2].checked);
    EXPECT_FALSE(screen().menu().items()[1].checked);
    screen().menu().on_select(screen().menu().vlist(), 4);
    EXPECT_EQ(document_.boost, L"Boost2") << "Cancel changes nothing";
    EXPECT_FALSE(on_stack(&screen().menu()));
}

// What the recording screen looks like, as a hash of the frame: drawn from a
// state set by hand, so that nothing of the machine shows in it. With
// VELLOMIR_SCREENSHOTS set to a folder the frame is also written there as
// recording.png, and on a mismatch as recording_err.png, for a person to look.
TEST_F(FormRecordingStateTest, LooksAsItDid) {
    const ChainState state = {"screenshot", 64000, 44100, 16, 83.0, 2.0, 1, true, "", "", ""};
    set_state(state);
    document_.track.title = L"Interview with the mayor";
    document_.level_meter.set_threshold(0.3);
    show_screen();
    document_.level_meter.on_data(tone(0.1));
    run_frames(3, 1);

    platform::Display* display = app_.window().display();
    ASSERT_NE(display, nullptr);
    const platform::PixelBuffer& frame = display->back_buffer();
    ASSERT_FALSE(frame.empty());
    const u64 hash = test::frame_hash(frame);
    const u64 expected = 0xca8d1237133c383full;
    const char* folder = std::getenv("VELLOMIR_SCREENSHOTS");
    if (folder && *folder) {
        const std::string name = hash == expected ? "/recording.png" : "/recording_err.png";
        EXPECT_TRUE(platform::save_png(std::string(folder) + name, frame));
    }
    EXPECT_EQ(hash, expected) << std::hex << "0x" << hash;
}

}  // namespace
