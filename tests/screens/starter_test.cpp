#include "screens/starter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/active/single_instance.h"
#include "document/document/document.h"
#include "platform/display/message_box.h"
#include "platform/display/pixel_buffer.h"
#include "platform/display/window_messages.h"
#include "platform/instance/instance_channel.h"
#include "platform/messages/message_queue.h"
#include "screens/form_main.h"
#include "screens/form_recording.h"
#include "skin/app/application.h"
#include "skin/app/element_types.h"
#include "skin/app/game_base.h"
#include "skin/framework/skin_exceptions.h"
#include "tests/screens/screen_fixture.h"
#include "tests/skin/app/probe_form.h"
#include "tests/support/fake_wave.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"
#include "tests/support/test_phone.h"

namespace {

namespace fs = std::filesystem;

// What the program reads from its folder; each can be left out.
enum Part : unsigned {
    languages = 1,
    splash = 2,
    main_skin = 4,
    everything = 7,
};

struct EventLog : DocumentListener {
    void on_document_event(const DocumentEvent& e) override { events.push_back(e); }
    std::vector<DocumentEvent> events;
};

// The program's objects as the entry point builds them, on a temporary device
// whose program folder holds the built skins and languages, with the manual
// clock, fake sound devices and the simulated phone.
class StarterTest : public ::testing::Test {
  protected:
    StarterTest() {
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        sound_->set_signal(test::FakeSignal::sine, 440, 8000);
        register_element_types();
        platform::clear_message_box_calls();
    }
    ~StarterTest() override {
        platform::set_message_box_wait(nullptr);
        starter_.reset();
        events_.reset();
        document_.reset();
        app_.reset();
        unregister_element_types();
        platform::Message m;
        while (platform::peek_message(&m, 0, 0, 0, true)) {
        }
    }

    void install(unsigned parts) {
        const fs::path from = VELLOMIR_PROGRAM_FOLDER;
        const fs::path to = device_.host("Program Files/Vellomir");
        fs::create_directories(to / "skins" / "bin");
        if (parts & languages)
            fs::copy_file(from / "english.lng", to / "english.lng");
        if (parts & splash)
            fs::copy_file(from / "skins/bin/splash.skin", to / "skins/bin/splash.skin");
        if (parts & main_skin)
            fs::copy_file(from / "skins/bin/default.skin", to / "skins/bin/default.skin");
        fs::copy(from / "skins/bin/pics", to / "skins/bin/pics", fs::copy_options::recursive);
        for (const char* sound : {"Voicbeep.wav", "RecEnd.wav"})
            fs::copy_file(from / sound, to / sound);
    }

    // The Application and the Document; the Starter when build_starter.
    void build(const std::wstring& command_line, unsigned parts = everything) {
        install(parts);
        app_ = std::make_unique<Application>(L"Vellomir");
        document_ = std::make_unique<Document>();
        events_ = std::make_unique<EventLog>();
        starter_ = std::make_unique<Starter>(command_line);
    }

    // Moves the clock on in steps of 10 ms, running the messages, timers and
    // frames the loop would run.
    void run_ms(unsigned ms) {
        for (unsigned done = 0; done < ms; done += 10) {
            clock_.advance(10);
            sound_->follow_clock();
            platform::pump_messages();
            if (platform::quit_pending())
                return;
            app_->window().tick(false);
        }
    }

    std::vector<Element*> stack() const {
        std::vector<Element*> forms;
        for (const auto& entry : app_->forms()) forms.push_back(entry.form);
        return forms;
    }
    bool minimized() { return app_->window().main_window()->minimized(); }
    std::vector<std::wstring> box_texts() const {
        std::vector<std::wstring> texts;
        for (const auto& call : platform::message_box_calls()) {
            EXPECT_EQ(call.caption, L"Vellomir");
            texts.push_back(call.text);
        }
        return texts;
    }

    // Its own device comes first: the device of the program is the later one.
    test::RuntimeFolder runtime_;
    test::TempDevice device_;
    test::TestClock clock_;
    test::FakeSound sound_;
    test::TestPhone<> phone_;
    std::unique_ptr<EventLog> events_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<Starter> starter_;
};

TEST_F(StarterTest, TheCommandLineDecidesTheWindowAndTheRecording) {
    const struct {
        const wchar_t* command_line;
        bool talking_call;
        bool minimized;
        bool started_for_call;
        bool recording;
    } rows[] = {
        {L"", false, false, false, false},
        {L"call", true, true, true, true},
        // A command that only begins with "call" records the call, but is no
        // start for the call alone.
        {L"callx", true, false, false, true},
        {L"record", false, false, false, true},
        {L"Record", false, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "command line \""
                     << std::string(row.command_line, row.command_line + wcslen(row.command_line))
                     << "\"");
        std::uint32_t call = 0;
        if (row.talking_call) {
            call = phone_.phone.incoming(L"+49 30 1234", L"Anna");
            ASSERT_TRUE(phone_.phone.answer());
        }
        build(row.command_line);
        EXPECT_EQ(minimized(), row.minimized);
        EXPECT_EQ(document_->started_for_call, row.started_for_call);
        EXPECT_EQ(document_->record_session != nullptr, row.recording);
        EXPECT_EQ(document_->program_exit, app_.get());
        // The splash alone, as a popup, until half a second has passed.
        ASSERT_EQ(stack(), std::vector<Element*>{&starter_->splash()});
        EXPECT_TRUE(app_->forms()[0].popup);
        EXPECT_EQ(app_->listener(), starter_.get());
        run_ms(490);
        EXPECT_EQ(starter_->form_main(), nullptr);
        events_->events.clear();
        run_ms(20);
        ASSERT_NE(starter_->form_main(), nullptr);
        const std::vector<Element*> forms = stack();
        ASSERT_FALSE(forms.empty());
        EXPECT_EQ(forms[0], starter_->form_main());
        EXPECT_FALSE(app_->forms()[0].popup);
        for (Element* f : forms) EXPECT_NE(f, &starter_->splash());
        // A running recording is announced again, for the main screen to
        // open the recording screen.
        bool announced = false;
        for (const auto& e : events_->events)
            announced |= e.code == DocumentEvent::recording_started && e.index == 0;
        EXPECT_EQ(announced, row.recording);
        // ...and so the recording screen is on top of it.
        Element* recording_screen = starter_->form_main()->recording();
        EXPECT_EQ(recording_screen != nullptr && forms.back() == recording_screen, row.recording);
        EXPECT_FALSE(starter_->failed());
        EXPECT_FALSE(platform::quit_pending());
        EXPECT_TRUE(box_texts().empty());
        // The next row starts afresh.
        if (document_->record_session)
            document_->stop();
        if (call)
            (void)phone_.phone.hang_up();
        starter_.reset();
        events_.reset();
        document_.reset();
        app_.reset();
        platform::Message m;
        while (platform::peek_message(&m, 0, 0, 0, true)) {
        }
        fs::remove_all(device_.host("Program Files/Vellomir"));
    }
}

TEST_F(StarterTest, WithoutALanguageTheFixedMessageEndsTheProgram) {
    build(L"record", everything & ~languages);
    run_ms(600);
    EXPECT_TRUE(platform::quit_pending());
    EXPECT_TRUE(starter_->failed());
    EXPECT_EQ(box_texts(), std::vector<std::wstring>{Starter::no_languages_text});
    // What the command line started is stopped; the splash stays until the
    // loop ends.
    EXPECT_FALSE(document_->record_session);
    EXPECT_EQ(stack(), std::vector<Element*>{&starter_->splash()});
}

TEST_F(StarterTest, WithoutTheMainSkinTheTranslatedMessageEndsTheProgram) {
    build(L"", everything & ~main_skin);
    run_ms(600);
    EXPECT_TRUE(platform::quit_pending());
    EXPECT_TRUE(starter_->failed());
    EXPECT_EQ(box_texts(), std::vector<std::wstring>{L"No skins found, please reinstall"});
    EXPECT_EQ(starter_->form_main(), nullptr);
}

TEST_F(StarterTest, WithoutTheSplashTheStarterThrows) {
    install(everything & ~splash);
    app_ = std::make_unique<Application>(L"Vellomir");
    document_ = std::make_unique<Document>();
    try {
        Starter starter(L"");
        ADD_FAILURE() << "no exception";
    } catch (const kadrum::NodeNotFoundInSkin& e) {
        EXPECT_EQ(e.node, L"FormSplash");
    }
    // Nothing is left on the stack or listening.
    EXPECT_TRUE(app_->forms().empty());
    EXPECT_EQ(app_->listener(), nullptr);
}

TEST_F(StarterTest, ASkinFailureInAFrameLaterEndsTheProgramToo) {
    build(L"record");
    run_ms(510);
    ASSERT_NE(starter_->form_main(), nullptr);
    test::ProbeForm broken;
    broken.on_update = [] { throw_node_not_found_in_skin(L"dlgMissing"); };
    app_->show_form(&broken, false);
    run_ms(20);
    EXPECT_TRUE(platform::quit_pending());
    EXPECT_TRUE(starter_->failed());
    EXPECT_EQ(box_texts(), std::vector<std::wstring>{L"No skins found, please reinstall"});
    EXPECT_FALSE(document_->record_session);
    app_->close_form(&broken);
}

TEST_F(StarterTest, ALaterStartsCommandLineActsOnTheRunningProgram) {
    phone_.phone.incoming(L"555", L"Bob");
    ASSERT_TRUE(phone_.phone.answer());
    build(L"call");
    run_ms(510);
    ASSERT_TRUE(document_->record_session);
    ASSERT_TRUE(minimized());
    // "call" from a later start leaves the window and the flag.
    EXPECT_EQ(platform::hand_over("TrevaskClass_Vellomir", L"call"), platform::HandOver::taken);
    run_ms(10);
    EXPECT_TRUE(minimized());
    EXPECT_TRUE(document_->started_for_call);
    // "record" toggles the recording's pause, restores the window and makes
    // the end of the call no end of the program.
    // clang-format off
    const struct { bool paused; } rows[] = {{true},
                                            {false}};
    // clang-format on
    for (const auto& row : rows) {
        EXPECT_EQ(platform::hand_over("TrevaskClass_Vellomir", L"record"),
                  platform::HandOver::taken);
        run_ms(10);
        EXPECT_FALSE(minimized());
        EXPECT_FALSE(document_->started_for_call);
        EXPECT_EQ(document_->paused, row.paused);
        ASSERT_TRUE(document_->record_session);
    }
    ASSERT_TRUE(phone_.phone.hang_up());
    run_ms(200);
    EXPECT_FALSE(document_->record_session);
    EXPECT_FALSE(platform::quit_pending());
}

TEST_F(StarterTest, AProgramStartedForTheCallEndsWithIt) {
    phone_.phone.incoming(L"555", L"Bob");
    ASSERT_TRUE(phone_.phone.answer());
    build(L"call");
    run_ms(510);
    ASSERT_TRUE(document_->record_session);
    ASSERT_TRUE(phone_.phone.hang_up());
    run_ms(200);
    EXPECT_FALSE(document_->record_session);
    EXPECT_TRUE(platform::quit_pending());
    EXPECT_FALSE(starter_->failed());
}

TEST_F(StarterTest, AProgramStartedForACallThatIsAlreadyOverEndsAtOnce) {
    // The call ended before the command was handled: nothing is on the line.
    build(L"call");
    run_ms(10);
    EXPECT_FALSE(document_->record_session);
    EXPECT_TRUE(document_->started_for_call);
    EXPECT_TRUE(platform::quit_pending());
    EXPECT_FALSE(starter_->failed());
}

TEST_F(StarterTest, TheProgramClosesOnlyWhileNothingRecords) {
    build(L"record");
    run_ms(510);
    EXPECT_FALSE(starter_->can_close());
    ASSERT_TRUE(platform::post_message(app_->window().hwnd(), platform::WM_CLOSE, 0, 0));
    run_ms(10);
    EXPECT_FALSE(platform::quit_pending());
    document_->stop();
    EXPECT_TRUE(starter_->can_close());
    ASSERT_TRUE(platform::post_message(app_->window().hwnd(), platform::WM_CLOSE, 0, 0));
    run_ms(10);
    EXPECT_TRUE(platform::quit_pending());
}

struct DisplayWatch : ApplicationListener {
    void on_display_changed() override { ++changes; }
    int changes = 0;
};

TEST_F(StarterTest, ASettingChangeMeasuresTheDisplayAgain) {
    build(L"");
    run_ms(510);
    ASSERT_NE(app_->window().display(), nullptr);
    DisplayWatch watch;
    app_->set_listener(&watch);
    const struct {
        const char* ini;
        std::uintptr_t setting;
        int width;
        int changes;
    } rows[] = {
        {"", GameBase::kSettingWorkArea, 240, 0},                  // the same display
        {"[screen]\nwidth = 320\nheight = 240\n", 12345, 240, 0},  // another setting
        {"[screen]\nwidth = 320\nheight = 240\n", GameBase::kSettingWorkArea, 320, 1},
        {"[screen]\ndpi = 192\n", GameBase::kSettingInputPanel, 240, 2},
        {"[screen]\ndpi = 192\n", GameBase::kSettingChangeReset, 240, 2},
    };
    for (const auto& row : rows) {
        device_.write_device_ini(row.ini);
        ASSERT_TRUE(platform::post_message(app_->window().hwnd(), platform::WM_SETTINGCHANGE,
                                           row.setting, 0));
        run_ms(10);
        EXPECT_EQ(app_->window().screen().width, row.width) << row.ini;
        EXPECT_EQ(watch.changes, row.changes) << row.ini;
    }
    // The Starter's answer keeps the display mode.
    app_->set_listener(starter_.get());
    starter_->on_display_changed();
    EXPECT_NE(app_->window().display(), nullptr);
}

// The splash as the user sees it at the start. VELLOMIR_SCREENSHOTS=folder
// writes the picture there, so that a person can look at it.
TEST_F(StarterTest, ScreenshotOfTheSplash) {
    build(L"");
    run_ms(200);
    ASSERT_EQ(stack(), std::vector<Element*>{&starter_->splash()});
    platform::Display* display = app_->window().display();
    ASSERT_NE(display, nullptr);
    const platform::PixelBuffer& back = display->back_buffer();
    if (const char* folder = std::getenv("VELLOMIR_SCREENSHOTS")) {
        EXPECT_TRUE(platform::save_png(std::string(folder) + "/splash.png", back));
    }
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(test::frame_hash(back)));
    EXPECT_EQ(std::string(hash), "c4536e6d2eb82d1b")
        << "the splash looks different; VELLOMIR_SCREENSHOTS=folder shows it";
}

}  // namespace
