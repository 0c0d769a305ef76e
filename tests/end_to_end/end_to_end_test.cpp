// The whole road on a fresh device: the built installer puts the program in
// place, the program runs in this process as its entry point builds it, a
// recording is made, found, played and renamed through the screens, a call
// from the simulated phone is recorded under the caller's contact, and the
// installer's removal takes back what the program left in the system.
//
// The program's own processes are the built tools: vellomir-install, and
// vellomir-phone, which starts the installed program for the call; that copy
// hands its command line over to the one running here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/id3/id3_tag.h"
#include "core/active/application.h"
#include "core/keys/hardware_key.h"
#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/registry/registry.h"
#include "document/document/document.h"
#include "platform/device/device_fs.h"
#include "platform/display/window_messages.h"
#include "platform/messages/message_queue.h"
#include "platform/shell/hardware_buttons.h"
#include "platform/sound/wave_file.h"
#include "platform/text/utf8.h"
#include "screens/form_edit.h"
#include "screens/form_main.h"
#include "screens/form_recording.h"
#include "screens/form_view.h"
#include "screens/quick_record.h"
#include "screens/record_item.h"
#include "screens/starter.h"
#include "skin/app/application.h"
#include "skin/app/element_types.h"
#include "skin/app/game_base.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/button_element.h"
#include "skin/list/vlist.h"
#include "skin/text_element/text_element.h"
#include "tests/support/memory_stream.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/run_on_device.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"
#include "tests/support/vcards.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;

const std::wstring kProgramFile = L"\\Program Files\\Vellomir\\Vellomir.exe";
const std::wstring kButton = std::wstring(hardware_keys_path) + L"\\40C1";
const std::wstring kCalendar = L"\"\\Windows\\calendar.exe\"";
const std::wstring kNotifications = L"HKEY_LOCAL_MACHINE\\System\\Notifications";
constexpr double kSeconds = 3.0;
constexpr int kRate = 44100;

// Mono 16-bit PCM of a 440 Hz tone: what the file microphone hands the
// recorder, in the format of the middle MP3 preset.
std::string tone_wav(double seconds) {
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * kRate);
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A square wave is sound enough for the level meter and the encoder.
        const bool high = (std::uint64_t(i) * 880 / kRate) % 2 == 0;
        u16(static_cast<std::uint16_t>(high ? 8000 : -8000));
    }
    return out;
}

ID3v2Tag tag_of(const std::string& host_file) {
    test::MemoryStream in(test::read_host_file(host_file));
    ID3v2Tag tag;
    (void)tag.read(in);
    return tag;
}

std::wstring registry_string(const std::wstring& key, const std::wstring& name) {
    std::wstring out = L"(missing)";
    (void)os::reg_get_string(key, name, &out);
    return out;
}

bool notification_registered() {
    for (const std::wstring& name : os::reg_subkeys(kNotifications))
        if (name == L"Vellomir.Call")
            return true;
    return false;
}

// Every button whose command still runs the program.
std::vector<std::wstring> buttons_of_the_program() {
    std::vector<std::wstring> out;
    for (HardwareKey& key : HardwareKey::enumerate_keys()) {
        key.load();
        if (key.command().find(L"Vellomir") != std::wstring::npos)
            out.push_back(key.key_path());
    }
    return out;
}

// The program as its entry point builds it, on this thread: the instance
// check, the element types, then the Application, the Document and the
// Starter, destroyed in the reverse order.
struct Program {
    struct Entry {
        Entry() {
            EXPECT_FALSE(os::Application::show_running_instance_open_bracket(L"", L"Vellomir"))
                << "another copy of the program runs";
            register_element_types();
        }
        ~Entry() { unregister_element_types(); }
    };
    Entry entry;
    Application app{L"Vellomir"};
    Document doc;
    Starter starter{L""};
};

class EndToEnd : public ::testing::Test {
  protected:
    // Before anything reads the device's configuration or opens SDL. The
    // phone's child processes inherit the drivers, the runtime folder (where
    // the program's instance listens) and the device.
    struct Environment {
        explicit Environment(const test::TempDevice& device) {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            unsetenv("VELLOMIR_PROGRAM_FILE");
            test::write_host_file(device.host("mic.wav"), tone_wav(kSeconds));
            device.write_device_ini(
                "[audio]\nbackend = file\ninput = mic.wav\noutput = speaker.wav\nspeed = fast\n"
                "[phone]\nbackend = simulation\n");
        }
    };

    int tool(const std::string& program, std::vector<std::string> args,
             std::string* output = nullptr) {
        args.insert(args.begin(), program);
        return test::run_on_device(device_.root(), args, output);
    }
    // Whether the program's log (UTF-16LE) holds the text. Every copy of the
    // program writes the same file and a copy that starts empties it, so what
    // this copy logs after a hand-over is there, what came before may not be.
    bool log_holds(const std::wstring& text) {
        os::log().flush();
        std::string bytes = test::read_host_file(device_.host("Temp/Vellomir.exe.txt"));
        std::wstring wide;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            wide += wchar_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
        return wide.find(text) != std::wstring::npos;
    }
    std::string host_of(const std::wstring& device_path) {
        std::string host;
        EXPECT_TRUE(platform::host_path(device_path, &host)) << platform::to_utf8(device_path);
        return host;
    }

    // --- the running program ---
    Application& app() { return program_->app; }
    Document& doc() { return program_->doc; }
    FormMain* form_main() { return program_->starter.form_main(); }
    Element* top_form() { return app().forms().empty() ? nullptr : app().forms().back().form; }

    // A frame of the message loop: the clock moves on, the timers and queued
    // messages run, the screens update and draw. The audio threads run on the
    // host's time, so each frame also gives them a moment.
    void frame(unsigned ms = 20) {
        clock_.advance(ms);
        platform::pump_messages();
        app().window().tick(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Frames until the condition holds; false (and a failure naming it) when
    // it has not by the deadline.
    bool frames_until(const std::function<bool()>& condition, const char* what) {
        auto deadline = test::deadline_in();
        while (!condition()) {
            if (test::passed(deadline)) {
                ADD_FAILURE() << "never: " << what;
                return false;
            }
            frame();
        }
        return true;
    }

    // Down and up at the element's centre, as the stylus would.
    bool tap(Element* e) {
        if (!e) {
            ADD_FAILURE() << "nothing to tap";
            return false;
        }
        if (e->is_layout_pending() || e->width() == 0)
            frame();
        tap_at(e->x() + e->width() / 2, e->y() + e->height() / 2);
        frame();
        return true;
    }
    bool tap(const std::wstring& id) {
        Element* top = top_form();
        Element* found = top ? top->find(id) : nullptr;
        if (!found)
            ADD_FAILURE() << "no " << platform::to_utf8(id) << " on the top form";
        return found && tap(found);
    }
    void tap_at(int x, int y) {
        post(platform::WM_LBUTTONDOWN, 0, platform::pack_point(x, y));
        post(platform::WM_LBUTTONUP, 0, platform::pack_point(x, y));
    }
    void type(const std::wstring& text) {
        for (wchar_t c : text) post(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 0);
    }
    void post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        ASSERT_TRUE(platform::post_message(app().window().hwnd(), message, wparam, lparam));
        platform::pump_messages();
    }
    // The list's first row, tapped where the list shows it: rows sit in the
    // list's own coordinates, the first at its scroll offset.
    bool tap_first_row(VList* list) {
        for (VListItem* row : list->rows()) {
            if (row->index() != 0)
                continue;
            tap_at(list->x() + list->width() / 2,
                   list->y() + int(list->scroll()) + row->height() / 2);
            frame();
            return true;
        }
        ADD_FAILURE() << "the list shows no first row";
        return false;
    }

    // Records, played back and renamed through the screens: the first half of
    // the road. Stops at the first failure (the caller checks HasFatalFailure).
    void record_play_and_rename();
    void bind_a_button_to_quick_recording();
    void record_a_call();
    void press_the_quick_record_button();

    test::RuntimeFolder runtime_;
    test::TempDevice device_;
    Environment environment_{device_};
    test::TestClock clock_;
    std::unique_ptr<Program> program_;
};

void EndToEnd::record_play_and_rename() {
    FormMain* main = form_main();
    ASSERT_TRUE(tap(main->record_button()));
    ASSERT_TRUE(
        frames_until([&] { return doc().record_session && top_form() == main->recording(); },
                     "the recording screen opens"));
    // The file microphone runs dry after its three seconds.
    ASSERT_TRUE(frames_until([&] { return doc().duration_counter.seconds() >= kSeconds - 0.01; },
                             "three seconds are recorded"));
    ASSERT_TRUE(tap(L"btnClose"));
    ASSERT_TRUE(frames_until([&] { return !doc().record_session && top_form() == main; },
                             "the recording stops and its screen closes"));

    // In the list, newest first, with its tag.
    ASSERT_EQ(doc().records.size(), 1u);
    const RecordInfo record = doc().records[0];
    EXPECT_EQ(record.artist, L"Record");
    EXPECT_EQ(record.album, L"Record");
    EXPECT_EQ(os::folder_part(record.path), os::native_path(L"%my_documents%/My Tallumo/"));
    ASSERT_EQ(main->list()->item_count(), 1);
    frame();
    auto* row = dynamic_cast<RecordItem*>(
        main->list()->rows().empty() ? nullptr : main->list()->rows().front());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->artist()->text(), L"Record");
    const std::string file = host_of(record.path);
    ID3v2Tag tag = tag_of(file);
    EXPECT_EQ(tag.text("TPE1"), L"Record");
    EXPECT_EQ(tag.text("TIT2"), record.title);
    test::DecodedMp3 mp3 = test::decode_mp3(test::read_host_file(file));
    EXPECT_EQ(mp3.errors, 0);
    EXPECT_NEAR(double(mp3.left.size()) / kRate, kSeconds, 0.1);

    // Played to its end from the list (the fast speaker may be done before
    // the player's first frame): the player stays open, stopped.
    ASSERT_TRUE(tap_first_row(main->list()));
    ASSERT_TRUE(frames_until([&] { return top_form() == main->view(); }, "the player opens"));
    ASSERT_TRUE(frames_until([&] { return !doc().play_session; }, "the playback ends"));
    EXPECT_EQ(top_form(), main->view());
    Element* play = main->view()->find(L"btnPlay");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(frames_until([&] { return play->is_visible(); }, "the player shows play again"));
    platform::WavFileInfo played;
    std::string error;
    ASSERT_TRUE(platform::read_wav_info(device_.host("speaker.wav"), &played, &error)) << error;
    const double bytes_per_second =
        double(played.format.rate) * played.format.channels * played.format.bits / 8;
    // The speaker keeps all it played: the start sound (0.15 s), the end
    // sound (0.25 s) and the recording.
    EXPECT_NEAR(double(played.data_size) / bytes_per_second, kSeconds + 0.4, 0.2);

    // Renamed from the player: the rename dialog, then the player's close.
    ASSERT_TRUE(tap(L"btnName"));
    auto* rename = dynamic_cast<FormEdit*>(top_form());
    ASSERT_NE(rename, nullptr) << "the rename dialog is not on top";
    rename->edit()->set_text(L"");
    type(L"Interview");
    frame();
    EXPECT_EQ(rename->edit()->text(), L"Interview");
    ASSERT_TRUE(tap(rename->ok_button()));
    ASSERT_TRUE(frames_until([&] { return top_form() == main->view(); }, "the dialog closes"));
    ASSERT_TRUE(tap(L"btnClose"));
    ASSERT_TRUE(frames_until([&] { return top_form() == main; }, "the player closes"));
    ASSERT_EQ(doc().records.size(), 1u);
    EXPECT_EQ(doc().records[0].title, L"Interview");
    EXPECT_EQ(tag_of(host_of(doc().records[0].path)).text("TIT2"), L"Interview");
}

void EndToEnd::bind_a_button_to_quick_recording() {
    QuickRecord* quick = form_main()->quick_record();
    ASSERT_NE(quick, nullptr);
    quick->load_keys();
    app().show_form(quick, true);
    ASSERT_TRUE(frames_until([&] { return top_form() == quick && !quick->list()->rows().empty(); },
                             "the quick-record list shows the button"));
    ASSERT_TRUE(tap_first_row(quick->list()));
    EXPECT_EQ(registry_string(kButton, L""), quick_record_command(kProgramFile));
    EXPECT_EQ(registry_string(kButton, L"ResetCmd"), kCalendar);
    ASSERT_TRUE(tap(quick->ok_button()));
    ASSERT_TRUE(frames_until([&] { return top_form() == form_main(); }, "quick record closes"));
}

void EndToEnd::press_the_quick_record_button() {
    // The shell starts the button's command, the installed program with
    // "record", which hands it over to this copy: a press starts a recording,
    // the next pauses it and the one after resumes it.
    ASSERT_TRUE(platform::press_button(platform::VK_APP1));
    ASSERT_TRUE(frames_until([&] { return doc().record_session && !doc().paused; },
                             "the button starts a recording"));
    ASSERT_TRUE(frames_until([&] { return top_form() == form_main()->recording(); },
                             "the recording screen opens"));
    for (bool paused : {true, false}) {
        ASSERT_TRUE(platform::press_button(platform::VK_APP1));
        ASSERT_TRUE(frames_until([&] { return doc().paused == paused; },
                                 paused ? "the button pauses" : "the button resumes"));
        EXPECT_TRUE(doc().record_session);
    }
    ASSERT_TRUE(tap(L"btnClose"));
    ASSERT_TRUE(frames_until([&] { return !doc().record_session && top_form() == form_main(); },
                             "the recording stops and its screen closes"));
}

void EndToEnd::record_a_call() {
    doc().set_auto_record(true);
    doc().save_settings();
    ASSERT_TRUE(doc().auto_record);
    ASSERT_TRUE(notification_registered());

    // The call brings only its number: the phone names it after the contact
    // with that number, and the program takes the contact's picture.
    ASSERT_EQ(tool(VELLOMIR_PHONE_PROGRAM, {"incoming", "+1 555 0100"}), 0);
    // Talking, the call starts the program registered for it: the installed
    // copy, which hands "call" over to this one.
    std::string answered;
    ASSERT_EQ(tool(VELLOMIR_PHONE_PROGRAM, {"answer"}, &answered), 0);
    EXPECT_NE(answered.find("started 1 registered program"), std::string::npos) << answered;
    ASSERT_TRUE(frames_until([&] { return doc().record_session && doc().recording_call; },
                             "the call is recorded"));
    ASSERT_TRUE(frames_until([&] { return log_holds(L"on_other_instance_started:call"); },
                             "the started copy hands its command line over"));
    EXPECT_EQ(doc().track.artist, L"Anna Berg");
    EXPECT_EQ(doc().track.album, L"Incoming");
    ASSERT_TRUE(frames_until([&] { return top_form() == form_main()->recording(); },
                             "the recording screen shows the call"));
    ASSERT_TRUE(frames_until([&] { return doc().duration_counter.seconds() >= 1.0; },
                             "a second of the call is recorded"));
    ASSERT_EQ(tool(VELLOMIR_PHONE_PROGRAM, {"hangup"}), 0);
    ASSERT_TRUE(frames_until([&] { return !doc().record_session && top_form() == form_main(); },
                             "the end of the call stops the recording"));

    ASSERT_EQ(doc().records.size(), 2u);
    const RecordInfo call = doc().records[0];
    EXPECT_EQ(call.artist, L"Anna Berg");
    EXPECT_EQ(call.album, L"Incoming");
    EXPECT_EQ(os::folder_part(call.path), os::native_path(L"%my_documents%/My Tallumo/Incoming/"));
    EXPECT_EQ(os::file_name(call.path).find(L"Anna Berg "), 0u);
    ID3v2Tag tag = tag_of(host_of(call.path));
    EXPECT_EQ(tag.text("TPE1"), L"Anna Berg");
    EXPECT_NE(tag.find("APIC"), tag.frames().end()) << "no picture in the tag";
    // The copy the phone started handed its command over and ended: no other
    // copy recorded the call.
    std::error_code ec;
    int calls = 0;
    for (const auto& e : fs::directory_iterator(host_of(os::folder_part(call.path)), ec)) {
        (void)e;
        ++calls;
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(EndToEnd, InstallRecordPlayRenameTakeACallAndRemove) {
    // The handheld's own button and the caller's contact with a picture.
    ASSERT_TRUE(os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", 1));
    ASSERT_TRUE(os::reg_set_string(kButton, L"Name", L"Button 1"));
    ASSERT_TRUE(os::reg_set_string(kButton, L"", kCalendar));
    const std::string picture = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'j');
    test::write_contact(device_, "anna.vcf", test::vcard("Anna Berg", "+1 555 0100", picture));

    ASSERT_EQ(tool(VELLOMIR_INSTALL_PROGRAM, {}), 0);
    for (const char* file :
         {"Vellomir.exe", "english.lng", "german.lng", "keyboard.txt", "Voicbeep.wav", "RecEnd.wav",
          "skins/bin/splash.skin", "skins/bin/default.skin"})
        EXPECT_TRUE(fs::is_regular_file(device_.host("Program Files/Vellomir/") + file)) << file;
    EXPECT_TRUE(fs::is_directory(device_.host("Program Files/Vellomir/help")));

    program_ = std::make_unique<Program>();
    EXPECT_EQ(os::native_path(L"%app_full_name%"), kProgramFile);
    ASSERT_TRUE(frames_until([&] { return form_main() && top_form() == form_main(); },
                             "the main screen follows the splash"));
    ASSERT_FALSE(program_->starter.failed());

    record_play_and_rename();
    if (HasFatalFailure())
        return;
    bind_a_button_to_quick_recording();
    if (HasFatalFailure())
        return;
    record_a_call();
    if (HasFatalFailure())
        return;
    press_the_quick_record_button();
    if (HasFatalFailure())
        return;
    program_.reset();

    ASSERT_EQ(tool(VELLOMIR_INSTALL_PROGRAM, {"--remove"}), 0);
    EXPECT_FALSE(notification_registered());
    EXPECT_EQ(registry_string(kButton, L""), kCalendar);
    EXPECT_EQ(buttons_of_the_program(), std::vector<std::wstring>{});
    EXPECT_FALSE(fs::exists(device_.host("Program Files/Vellomir")));
    // The recordings and the settings stay for the user.
    EXPECT_TRUE(fs::is_directory(device_.host("My Documents/My Tallumo/Incoming")));
    u32 auto_record = 0;
    EXPECT_TRUE(os::reg_get_dword(L"HKEY_CURRENT_USER\\Software\\DORV\\Vellomir", L"AutoRecord",
                                  &auto_record));
    EXPECT_EQ(auto_record, 1u);
}

}  // namespace
