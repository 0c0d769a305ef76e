#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/id3/id3_tag.h"
#include "core/files/file_info.h"
#include "core/paths/path_text.h"
#include "core/registry/registry.h"
#include "document/names/number_texts.h"
#include "document/recordings/record_info.h"
#include "document/settings/quality_presets.h"
#include "platform/text/utf8.h"
#include "screens/form_confirmation.h"
#include "screens/form_edit.h"
#include "screens/form_main.h"
#include "screens/form_recording.h"
#include "screens/form_view.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/button_element.h"
#include "skin/elements/progress_bar.h"
#include "skin/framework/menu_item.h"
#include "skin/list/vlist.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/fake_wave.h"
#include "tests/support/launch_log.h"
#include "tests/support/media.h"
#include "tests/support/memory_stream.h"
#include "tests/support/wait.h"

namespace {

// The player as the main screen opens it, over the main screen, with a
// speaker that plays only when the test says so.
class FormViewTest : public test::ScreenFixture {
  protected:
    FormViewTest() {
        sound_->set_auto_output(false);
        main_ = std::make_unique<FormMain>(&store_);
        app_.show_form(main_.get(), false);
    }
    ~FormViewTest() override {
        document_.stop();
        main_.reset();
    }

    // The media fixture as a recording of main memory, listed by the Document;
    // with an artist, behind a tag as the recorder writes it.
    std::wstring put_recording(const std::string& media, const std::string& name,
                               const std::wstring& artist = L"", const std::wstring& title = L"",
                               const std::wstring& album = L"") {
        std::string bytes;
        if (!artist.empty()) {
            ID3v2Tag tag;
            tag.set_text("TPE1", artist);
            tag.set_text("TIT2", title);
            tag.set_text("TALB", album);
            test::MemoryStream out;
            EXPECT_TRUE(tag.write(out, 0));
            bytes = out.bytes;
        }
        std::filesystem::create_directories(device_.host("My Documents/My Tallumo"));
        test::write_host_file(device_.host("My Documents/My Tallumo/" + name),
                              bytes + test::read_media(media));
        document_.refresh();
        return L"\\My Documents\\My Tallumo\\" + platform::from_utf8(name);
    }
    std::string host_of(const std::string& name) const {
        return device_.host("My Documents/My Tallumo/" + name);
    }

    // As a tap on the recording's row does it.
    FormView& open_player(const std::wstring& path) {
        EXPECT_TRUE(document_.play(path, 0));
        view().refresh_track(true);
        app_.show_form(&view(), false);
        run_frames(20);  // the transition plays out
        EXPECT_EQ(top_form(), &view());
        return view();
    }
    FormView& view() { return *main_->view(); }

    // Frames until the condition holds; false once the deadline passed.
    template <class F>
    bool frames_until(F condition) {
        const auto deadline = test::deadline_in();
        while (!condition()) {
            if (test::passed(deadline))
                return false;
            run_frames(1);
        }
        return true;
    }
    // The end of playback as the Document's tick finds it.
    bool play_to_the_end() {
        sound_->set_auto_output(true);
        sound_->complete_output(PlayerPCM::buffer_count);
        return frames_until([&] { return !document_.play_session; });
    }

    // The stylus pressed at the element's left edge plus from (a share of its
    // width), moved to the share to, and lifted there unless told otherwise.
    void drag(Element* e, double from, double to, bool lift = true) {
        const int y = e->y() + e->height() / 2;
        const int x0 = e->x() + int(e->width() * from);
        const int x1 = e->x() + int(e->width() * to);
        post(platform::WM_LBUTTONDOWN, 0, platform::pack_point(x0, y));
        post(platform::WM_MOUSEMOVE, 1, platform::pack_point(x1, y));
        if (lift)
            post(platform::WM_LBUTTONUP, 0, platform::pack_point(x1, y));
    }

    // The menu opened by its button and the row of the item of that name tapped.
    void choose(const std::wstring& name) {
        MenuContainer& menu = view().menu();
        ASSERT_TRUE(tap(view().menu_button()));
        run_frames(20);  // the panel slides in
        ASSERT_EQ(top_form(), &menu);
        VList* list = menu.vlist();
        // Rows lie one under the other from the list's scrolled top.
        int top = list->y() + int(list->scroll());
        for (VListItem* row : list->rows()) {
            const int h = int(row->shown_height());
            const size_t index = size_t(row->index());
            if (index < menu.items().size() && menu.items()[index].name == name) {
                tap_at(list->x() + list->width() / 2, top + h / 2);
                run_frames(20);
                return;
            }
            top += h;
        }
        ADD_FAILURE() << "anim "
                      << (menu.panel()->visibility_animation() &&
                          menu.panel()->visibility_animation()->is_running())
                      << " panel h " << menu.panel()->height() << " client "
                      << app_.client_rect().rect.h << " count " << list->item_count() << " vis "
                      << list->is_effectively_visible() << " panel "
                      << menu.panel()->is_effectively_visible() << " no row for "
                      << platform::to_utf8(name) << " among " << list->rows().size();
    }

    double volume_setting() {
        u32 fixed = 0;
        EXPECT_TRUE(os::reg_get_dword(settings::key(), settings::volume, &fixed));
        return settings::from_fixed(fixed);
    }

    test::FakeSound sound_;
    std::unique_ptr<FormMain> main_;
};

TEST_F(FormViewTest, ShowsTheTrackAndPlaysToTheEndWhereItStaysOpenStopped) {
    const std::wstring path = put_recording("tones_44100.mp3", "Weekly meeting.mp3");
    FormView& v = open_player(path);
    EXPECT_EQ(v.name_button()->text(), L"Weekly meeting");
    EXPECT_EQ(v.artist_text()->text(), document_.track.artist);
    EXPECT_EQ(v.info_text()->text(), L"44kHz 16bit 64kbps");
    EXPECT_EQ(v.size_text()->text(),
              size_text(std::filesystem::file_size(host_of("Weekly meeting.mp3"))));
    EXPECT_TRUE(v.pause_button()->is_visible());
    EXPECT_FALSE(v.play_button()->is_visible());

    // Playing: the level and the position move.
    sound_->complete_output(2);
    ASSERT_TRUE(frames_until([&] { return v.level_bar()->value() > 0.0; }));
    EXPECT_GT(v.position_bar()->value(), 0.0);

    ASSERT_TRUE(play_to_the_end());
    run_frames(2);
    EXPECT_EQ(top_form(), &v) << "the end of playback leaves the player open";
    EXPECT_TRUE(v.play_button()->is_visible());
    EXPECT_FALSE(v.pause_button()->is_visible());
    EXPECT_EQ(v.position_bar()->value(), 0.0);
    EXPECT_EQ(v.level_bar()->value(), 0.0);
    EXPECT_EQ(v.elapsed_text()->text(), duration_text(0));
    EXPECT_EQ(v.left_text()->text(), duration_text(document_.track.duration));
    EXPECT_NE(v.left_text()->text(), duration_text(0));

    // Play after the end starts the track again from its beginning.
    sound_->set_auto_output(false);
    ASSERT_TRUE(tap(v.play_button()));
    ASSERT_TRUE(document_.play_session);
    EXPECT_EQ(document_.track.path, path);
    // Only what the player queued at its start has been read.
    EXPECT_FALSE(document_.play_session->reader()->is_eof());
    EXPECT_LT(document_.play_session->reader()->position_seconds(),
              0.75 * document_.track.duration);
    EXPECT_TRUE(v.pause_button()->is_visible());
    EXPECT_FALSE(v.play_button()->is_visible());
}

TEST_F(FormViewTest, PlayAfterAPauseResumesTheSameSession) {
    FormView& v = open_player(put_recording("tones_44100.mp3", "a.mp3"));
    ASSERT_TRUE(tap(v.pause_button()));
    EXPECT_TRUE(document_.paused);
    EXPECT_TRUE(v.play_button()->is_visible());
    EXPECT_FALSE(v.pause_button()->is_visible());
    const PlaySession* session = document_.play_session.get();
    ASSERT_NE(session, nullptr);
    const s32 position = document_.play_session->reader()->position();

    run_frames(2);
    ASSERT_TRUE(tap(v.play_button()));
    EXPECT_FALSE(document_.paused);
    EXPECT_EQ(document_.play_session.get(), session) << "resumed, not started again";
    EXPECT_EQ(document_.play_session->reader()->position(), position);
    EXPECT_TRUE(v.pause_button()->is_visible());
}

TEST_F(FormViewTest, ThePositionSliderSeeksOnlyWhileATrackPlays) {
    FormView& v = open_player(put_recording("tones_44100.mp3", "a.mp3"));
    FileReader* reader = document_.play_session->reader();
    drag(v.position_button(), 0.1, 0.75);
    EXPECT_NEAR(v.position_bar()->value(), 0.75, 0.02);
    EXPECT_NEAR(double(reader->position()), 0.75 * reader->length(), 0.03 * reader->length());

    // Stopped: the drag moves nothing and touches no session.
    document_.stop();
    run_frames(2);
    ASSERT_FALSE(document_.play_session);
    drag(v.position_button(), 0.1, 0.5);
    EXPECT_EQ(v.position_bar()->value(), 0.0);
    EXPECT_FALSE(document_.play_session);
}

TEST_F(FormViewTest, TheVolumeFollowsTheFingerAndIsSavedWhenItLifts) {
    FormView& v = open_player(put_recording("tones_44100.mp3", "a.mp3"));
    document_.player.set_volume(1.0);
    document_.save_settings();

    drag(v.volume_button(), 0.9, 0.25, false);
    EXPECT_NEAR(document_.player.volume(), 0.25, 0.02);
    EXPECT_NEAR(v.volume_bar()->value(), 0.25, 0.02);
    EXPECT_EQ(volume_setting(), 1.0) << "nothing saved while the finger is down";

    const int y = v.volume_button()->y() + v.volume_button()->height() / 2;
    post(platform::WM_LBUTTONUP, 0,
         platform::pack_point(v.volume_button()->x() + v.volume_button()->width() / 4, y));
    EXPECT_NEAR(volume_setting(), 0.25, 0.02);

    // Past the ends the volume stays within 0..1.
    drag(v.volume_button(), 0.5, 1.6);
    EXPECT_EQ(document_.player.volume(), 1.0);
    EXPECT_EQ(volume_setting(), 1.0);
}

TEST_F(FormViewTest, TheMenuOffersItsFourItemsUnderItsCaption) {
    open_player(put_recording("tones_44100.mp3", "a.mp3"));
    ASSERT_TRUE(tap(view().menu_button()));
    run_frames(20);
    MenuContainer& menu = view().menu();
    ASSERT_EQ(top_form(), &menu);
    ASSERT_NE(menu.caption_text(), nullptr) << "the skin's caption is a text element";
    EXPECT_EQ(menu.caption_text()->text(), store_.translate(L"Menu"));
    std::vector<std::wstring> names, captions;
    for (const MenuItem& item : menu.items()) {
        names.push_back(item.name);
        captions.push_back(item.caption);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Delete", L"Append", L"Send", L"Cancel"}));
    EXPECT_EQ(captions,
              (std::vector<std::wstring>{store_.translate(L"Delete_this"), L"", L"", L""}));
    EXPECT_EQ(menu.vlist()->rows().size(), 4u) << "every item has its row";
    if (const char* folder = std::getenv("VELLOMIR_SCREENSHOTS")) {
        EXPECT_TRUE(platform::save_png(std::string(folder) + "/player-menu.png",
                                       app_.window().display()->back_buffer()));
    }
}

TEST_F(FormViewTest, DeleteStopsAndAsksAndOnlyOkDeletesTheFile) {
    struct Case {
        const char* name;
        bool ok;
    };
    // clang-format off
    for (const Case c : {Case{"ok", true},
                         Case{"cancel", false}}) {
        // clang-format on
        SCOPED_TRACE(c.name);
        const std::string file = std::string("delete ") + c.name + ".mp3";
        FormView& v = open_player(put_recording("tones_44100.mp3", file));
        const size_t listed = document_.records.size();
        choose(L"Delete");
        EXPECT_FALSE(document_.play_session) << "stopped before the question";
        FormConfirmation* question = v.confirmation();
        ASSERT_EQ(top_form(), question);
        EXPECT_TRUE(top_is_popup());
        EXPECT_EQ(question->text()->text(), store_.translate(L"Confirm_deleting_this"));

        ASSERT_TRUE(tap(c.ok ? question->ok_button() : question->cancel_button()));
        run_frames(20);
        EXPECT_EQ(std::filesystem::exists(host_of(file)), !c.ok);
        EXPECT_EQ(document_.records.size(), c.ok ? listed - 1 : listed);
        EXPECT_FALSE(on_stack(question));
        if (c.ok) {
            EXPECT_FALSE(on_stack(&v)) << "the player closes with its recording";
            EXPECT_EQ(top_form(), main_.get());
        } else {
            EXPECT_EQ(top_form(), &v);
            EXPECT_TRUE(v.play_button()->is_visible()) << "left stopped";
            app_.close_form(&v);
        }
    }
}

// A call recorded while the question shows makes another track current; OK
// still deletes the recording the player asked about, and only that one.
TEST_F(FormViewTest, DeleteTakesOnlyTheRecordingItAskedAbout) {
    struct Case {
        const char* name;
        bool gone;      // its file deleted behind the player's back
        bool call;      // a call recorded meanwhile
        bool appended;  // its file being recorded when OK comes
    };
    const Case cases[] = {
        {"a call recorded meanwhile", false, true, false},
        {"its file gone and a call recorded meanwhile", true, true, false},
        {"its file being recorded", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("asked ") + c.name + ".mp3";
        const std::wstring path = put_recording("tones_44100.mp3", file);
        FormView& v = open_player(path);
        choose(L"Delete");
        FormConfirmation* question = v.confirmation();
        ASSERT_EQ(top_form(), question);
        sound_->set_auto_output(true);  // the start and end sounds play through
        if (c.gone)
            std::filesystem::remove(host_of(file));
        std::wstring other;
        if (c.call) {
            ASSERT_TRUE(document_.record(true, L"Bob", L"5550100", 1));
            other = document_.track.path;
            run_frames(20);
            EXPECT_EQ(top_form(), main_->recording());
            document_.on_call_stop();
        } else if (c.appended) {
            ASSERT_TRUE(document_.append());
            run_frames(20);
            app_.close_form(main_->recording());
        }
        run_frames(20);
        ASSERT_EQ(top_form(), question);

        ASSERT_TRUE(tap(question->ok_button()));
        run_frames(20);
        EXPECT_EQ(std::filesystem::exists(host_of(file)), c.appended);
        EXPECT_EQ(find_record(document_.records, path) >= 0, c.appended);
        if (c.call) {
            EXPECT_TRUE(FileInfo(other).exists()) << "the call's recording stays";
            EXPECT_GE(find_record(document_.records, other), 0);
        }
        EXPECT_FALSE(on_stack(&v));
        document_.stop();
        for (Element* form : stack())
            if (form != main_.get())
                app_.close_form(form);
        run_frames(20);
        sound_->set_auto_output(false);
    }
}

// A call recorded and ended while the player lies under the recording screen:
// the player comes back on its own recording, and its buttons act on it.
TEST_F(FormViewTest, ACallRecordedMeanwhileLeavesThePlayerOnItsOwnRecording) {
    struct Case {
        const char* name;
        const wchar_t* title;  // confirmed in the player before the call
    };
    // clang-format off
    const Case cases[] = {{"title unchanged", nullptr},
                          {"title confirmed before", L"Dentist"}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("Ann ") + c.name + ".mp3";
        const std::wstring path =
            put_recording("tones_44100.mp3", file, L"Ann", platform::from_utf8(c.name), L"Record");
        FormView& v = open_player(path);
        // Stopped, the whole length is left.
        const std::wstring left = duration_text(document_.track.duration);
        ASSERT_NE(left, duration_text(0));
        const std::wstring info = v.info_text()->text();
        const std::wstring size = v.size_text()->text();
        if (c.title) {
            ASSERT_TRUE(tap(v.name_button()));
            run_frames(20);
            ASSERT_EQ(top_form(), v.edit_form());
            v.edit_form()->edit()->set_text(c.title);
            ASSERT_TRUE(tap(v.edit_form()->ok_button()));
            run_frames(20);
        }
        const std::wstring title = v.name_button()->text();

        sound_->set_auto_output(true);  // the start and end sounds play through
        ASSERT_TRUE(document_.record(true, L"Bob", L"5550100", 1));
        const std::wstring call = document_.track.path;
        const std::wstring call_title = document_.track.title;
        run_frames(20);
        EXPECT_EQ(top_form(), main_->recording());
        document_.on_call_stop();
        run_frames(20);
        ASSERT_EQ(top_form(), &v);
        EXPECT_EQ(v.artist_text()->text(), L"Ann");
        EXPECT_EQ(v.name_button()->text(), title);
        EXPECT_EQ(v.left_text()->text(), left);
        EXPECT_EQ(v.info_text()->text(), info);
        EXPECT_EQ(v.size_text()->text(), size);
        EXPECT_TRUE(v.play_button()->is_visible());

        // Play plays the player's recording again, not the call's.
        ASSERT_TRUE(tap(v.play_button()));
        EXPECT_TRUE(os::same_path(document_.track.path, path));
        EXPECT_TRUE(document_.play_session);
        ASSERT_TRUE(tap(v.close_button()));
        run_frames(20);
        EXPECT_FALSE(on_stack(&v));
        EXPECT_TRUE(FileInfo(call).exists()) << "the call's recording keeps its name";
        const int call_entry = find_record(document_.records, call);
        ASSERT_GE(call_entry, 0);
        EXPECT_EQ(document_.records[size_t(call_entry)].title, call_title);
        EXPECT_EQ(std::filesystem::exists(host_of(file)), c.title == nullptr);
        if (c.title) {
            EXPECT_TRUE(
                std::filesystem::exists(host_of("Ann " + platform::to_utf8(c.title) + ".mp3")));
        }
        sound_->set_auto_output(false);
    }
}

TEST_F(FormViewTest, AppendClosesThePlayerForTheRecordingScreenOnlyWhenItStarts) {
    struct Case {
        const char* media;
        bool continues;
    };
    sound_->set_auto_output(true);  // the start sound plays through

    // clang-format off
    for (const Case c : {Case{"tones_44100.mp3", true},
                         Case{"tones_44100.ogg", false}}) {
        // clang-format on
        SCOPED_TRACE(c.media);
        FormView& v = open_player(put_recording(c.media, std::string("append ") + c.media));
        choose(L"Append");
        if (c.continues) {
            EXPECT_TRUE(document_.record_session);
            EXPECT_FALSE(on_stack(&v));
            EXPECT_EQ(top_form(), main_->recording());
        } else {
            EXPECT_FALSE(document_.record_session);
            EXPECT_EQ(top_form(), &v) << "a format that cannot be continued keeps the player";
        }
        document_.stop();
        for (Element* form : stack())
            if (form != main_.get())
                app_.close_form(form);
        run_frames(20);
    }
}

TEST_F(FormViewTest, SendHandsThePathWholeToTheMailProgram) {
    const std::string name = "Ann \"Bee\" O'Neil; $(x) talk.mp3";
    open_player(put_recording("tones_44100.mp3", name));
    test::LaunchLog launches;
    choose(L"Send");
    const std::vector<std::vector<std::string>> expected = {
        {"xdg-email", "--attach", host_of(name)}};
    EXPECT_EQ(launches.launches(), expected);
    EXPECT_EQ(top_form(), &view()) << "the menu closed, the player stays";
}

TEST_F(FormViewTest, RenameTakesEffectWhenThePlayerCloses) {
    const std::wstring path = put_recording("tones_44100.mp3", "Record 1.mp3");
    FormView& v = open_player(path);
    ASSERT_TRUE(tap(v.name_button()));
    run_frames(20);
    FormEdit* edit = v.edit_form();
    ASSERT_EQ(top_form(), edit);
    EXPECT_EQ(edit->edit()->text(), L"Record 1");
    edit->edit()->set_text(L"Dentist");
    ASSERT_TRUE(tap(edit->ok_button()));
    run_frames(20);
    EXPECT_EQ(top_form(), &v);
    EXPECT_EQ(v.name_button()->text(), L"Dentist");
    EXPECT_EQ(document_.track.path, path) << "nothing renamed while it plays";
    EXPECT_TRUE(document_.play_session);

    ASSERT_TRUE(tap(v.close_button()));
    run_frames(20);
    EXPECT_FALSE(on_stack(&v));
    EXPECT_FALSE(document_.play_session);
    EXPECT_EQ(document_.track.title, L"Dentist");
    EXPECT_FALSE(std::filesystem::exists(host_of("Record 1.mp3")));
    const std::wstring& renamed = document_.track.path;
    EXPECT_TRUE(std::filesystem::exists(
        host_of(platform::to_utf8(renamed.substr(renamed.rfind(L'\\') + 1)))));
}

TEST(FormViewProgress, TheBarTakesTheShareOfItsRangeAndNothingOfAnEmptyOne) {
    struct Case {
        double low, high, value, shown;
    };
    // clang-format off
    const Case cases[] = {
        {0, 10, 5, 0.5},
        {2, 4, 3, 0.5},
        {0, 10, 20, 1.0},
        {0, 10, -1, 0.0},
        {0, 0, 5, 0.0},
        {5, 1, 3, 0.0},
    };
    // clang-format on
    Form root;
    ProgressBar bar(&root);
    for (const Case& c : cases) {
        bar.set_value(0.25);
        FormView::set_progress(&bar, c.low, c.high, c.value);
        EXPECT_EQ(bar.value(), c.shown) << c.low << ".." << c.high << " at " << c.value;
    }
}

// The player as the user sees it. VELLOMIR_SCREENSHOTS=folder writes it there.
TEST_F(FormViewTest, ScreenshotOfThePlayer) {
    FormView& v = open_player(put_recording("tones_44100.mp3", "Anna Berg Flight change.mp3",
                                            L"Anna Berg", L"Flight change", L"Incoming"));
    EXPECT_EQ(v.artist_text()->text(), L"Anna Berg");
    EXPECT_EQ(v.name_button()->text(), L"Flight change");
    document_.player.set_volume(0.6);
    ASSERT_TRUE(tap(v.pause_button()));
    // The player has taken all it queues, so the position stays where it is put.
    ASSERT_TRUE(test::wait_until([&] { return sound_->output_queued() == PlayerPCM::buffer_count; },
                                 test::deadline_in()));
    document_.play_session->reader()->seek(document_.play_session->reader()->length() / 3);
    run_frames(20);
    const platform::PixelBuffer& back = app_.window().display()->back_buffer();
    if (const char* folder = std::getenv("VELLOMIR_SCREENSHOTS")) {
        EXPECT_TRUE(platform::save_png(std::string(folder) + "/player.png", back));
    }
    EXPECT_EQ(test::frame_hash(back), 0x0c857ced505e1b9aull)
        << "the player looks different; VELLOMIR_SCREENSHOTS=folder shows it";
}

}  // namespace
