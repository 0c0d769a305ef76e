#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/keys/hardware_key.h"
#include "core/paths/path_macros.h"
#include "core/registry/registry.h"
#include "core/text/text.h"
#include "document/settings/quality_presets.h"
#include "platform/display/main_window.h"
#include "platform/display/message_box.h"
#include "platform/text/utf8.h"
#include "screens/about_container.h"
#include "screens/form_confirmation.h"
#include "screens/form_main.h"
#include "screens/quick_record.h"
#include "screens/reload_skin_form.h"
#include "skin/framework/menu_item.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/launch_log.h"
#include "tests/support/other_volume.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::wstring>;

const std::string kRecordings = "My Documents/My Tallumo/";

Names names_of(const std::vector<MenuItem>& items) {
    Names names;
    for (const MenuItem& i : items) names.push_back(i.name);
    return names;
}

const MenuItem* find_item(const std::vector<MenuItem>& items, const std::wstring& name) {
    for (const MenuItem& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

std::string narrow(const std::wstring& text) {
    return platform::to_utf8(text);
}

void put_le(std::string& out, u32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A 16-bit mono PCM WAV file of a ramp.
std::string mono_wav(u32 rate, u32 frames) {
    std::string wav = "RIFF";
    put_le(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put_le(wav, 16, 4);
    put_le(wav, 1, 2);
    put_le(wav, 1, 2);
    put_le(wav, rate, 4);
    put_le(wav, rate * 2, 4);
    put_le(wav, 2, 2);
    put_le(wav, 16, 2);
    wav += "data";
    put_le(wav, frames * 2, 4);
    for (u32 i = 0; i < frames; ++i) put_le(wav, (i * 64) & 0xFFFF, 2);
    return wav;
}

// The events the Document sends, with whether the program was asked to quit
// by then.
struct EventLog : DocumentListener {
    void on_document_event(const DocumentEvent& e) override {
        platform::Message m;
        codes.push_back(e.code);
        quit_pending.push_back(
            platform::peek_message(&m, 0, platform::WM_QUIT, platform::WM_QUIT, false));
    }
    std::vector<int> codes;
    std::vector<bool> quit_pending;
};

// The call notification that auto recording registers; the tests decide
// whether the system takes it.
bool notification_works = true;
bool set_notification(const std::wstring&) {
    return notification_works;
}
bool stop_notification() {
    return notification_works;
}

class MainMenuTest : public test::ScreenFixture {
  protected:
    MainMenuTest() {
        notification_works = true;
        document_.call_notification.set = set_notification;
        document_.call_notification.stop = stop_notification;
    }

    // The device as the fixture makes it, with these cards ("[card]" sections)
    // and the program folder given.
    void configure(const std::string& cards,
                   const std::string& program_folder = VELLOMIR_PROGRAM_FOLDER) {
        device_.write_device_ini("[system]\nprogram = " + program_folder +
                                 "\n[audio]\nbackend = file\noutput = speaker.wav\n"
                                 "speed = fast\n" +
                                 cards);
    }
    // A card in a host folder of the device's own volume.
    std::string card(const std::string& folder, const std::string& capacity) {
        fs::create_directories(device_.host(folder));
        return "[card]\nfolder = " + device_.host(folder) + "\ncapacity = " + capacity + "\n";
    }
    // A recording in main memory, older for a smaller age.
    void add_recording(const std::string& name, int age, const std::string& content = "mp3 data") {
        const std::string path = device_.host(kRecordings + name);
        test::write_host_file(path, content);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(age));
    }
    // Zoe, Ted and Anna, newest first; listed after the refresh.
    void add_three() {
        add_recording("Anna.mp3", 3);
        add_recording("Ted.mp3", 2);
        add_recording("Zoe.mp3", 1);
        document_.refresh();
    }

    std::vector<MenuItem> menu(const std::wstring& name) {
        std::wstring caption = L"the caption";
        std::vector<MenuItem> items;
        form.on_menu(0, name, caption, items);
        EXPECT_EQ(caption, L"the caption") << narrow(name);
        return items;
    }
    std::vector<std::wstring> record_paths() const {
        std::vector<std::wstring> paths;
        for (const RecordInfo& r : document_.records) paths.push_back(r.path);
        return paths;
    }
    std::wstring reg_text(const std::wstring& name) {
        std::wstring out = L"(missing)";
        (void)os::reg_get_string(settings::key(), name, &out);
        return out;
    }
    u32 reg_number(const std::wstring& name) {
        u32 out = 99;
        (void)os::reg_get_dword(settings::key(), name, &out);
        return out;
    }

    // The move told the user once that it could not go on.
    void expect_one_sorry_box() {
        const std::vector<platform::MessageBoxCall> calls = platform::message_box_calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].caption, L"Vellomir");
        EXPECT_EQ(calls[0].text, store_.translate(L"Sorry_cannot_move_files"));
        EXPECT_NE(calls[0].text, L"Sorry_cannot_move_files");
    }

    FormMain form{&store_};
};

TEST_F(MainMenuTest, TheMainMenuHasTheButtonRowFileSettingsAndCancel) {
    std::vector<MenuItem> items = menu(L"MainMenu");
    EXPECT_EQ(names_of(items), (Names{L"Magic4Buttons", L"File", L"Settings", L"Cancel"}));
    EXPECT_EQ(items[0].style, L"MenuElement4Buttons");
    for (size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i].style, L"");
}

TEST_F(MainMenuTest, TheFileMenuOffersWhatTheListAndTheLocationsAllow) {
    struct Case {
        const char* what;
        bool records_in_main_memory;
        bool records_on_card;
        int cards;
        Names items;
    };
    // clang-format off
    const Case cases[] = {
        {"an empty list", false, false, 1, {L"Refresh", L"Cancel"}},
        {"records, main memory only", true, false, 0, {L"Delete", L"Refresh", L"Cancel"}},
        {"records of main memory and a card", true, false, 1, {L"Delete", L"Move", L"Refresh", L"Cancel"}},
        {"records on the card only", false, true, 1, {L"Delete", L"Refresh", L"Cancel"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(device_.host("My Documents"));
        fs::remove_all(device_.host("cards"));
        configure(c.cards ? card("cards/one", "100000000") : "");
        if (c.records_in_main_memory)
            add_recording("Anna.mp3", 1);
        if (c.records_on_card)
            test::write_host_file(device_.host("cards/one/" + kRecordings + "Ted.mp3"), "mp3");
        document_.refresh();
        EXPECT_EQ(names_of(menu(L"File")), c.items);
        EXPECT_EQ(form.can_move(), find_item(menu(L"File"), L"Move") != nullptr);
    }
}

TEST_F(MainMenuTest, TheSettingsShowTheirMarksAndAChoiceIsSavedAndShownAgain) {
    std::vector<MenuItem> items = menu(L"Settings");
    EXPECT_EQ(names_of(items),
              (Names{L"AutoRecord", L"Speaker", L"Format", L"Boost", L"Language", L"Cancel"}));
    for (const wchar_t* name : {L"AutoRecord", L"Speaker", L"Boost"}) {
        SCOPED_TRACE(narrow(name));
        EXPECT_FALSE(find_item(items, name)->checked);
        EXPECT_EQ(find_item(items, name)->style, L"MenuElementUnchecked");
    }
    EXPECT_EQ(find_item(items, L"Format")->caption, store_.translate(L"Mp3Middle"));

    struct Case {
        const wchar_t* chosen;
        const wchar_t* value;   // the registry value it changes
        std::wstring text;      // its text there, for a string
        u32 number;             // or its number
        const wchar_t* marked;  // the settings item that is checked after it
        std::wstring format_caption;
    };
    const Case cases[] = {
        {L"AutoRecord", settings::auto_record, L"", 1, L"AutoRecord", L"Mp3Middle"},
        {L"Speaker", settings::speaker, L"", 1, L"Speaker", L"Mp3Middle"},
        {L"Mp3High", settings::format, L"Mp3High", 0, nullptr, L"Mp3High"},
        {L"Boost2", settings::boost, L"Boost2", 0, L"Boost", L"Mp3High"},
        {L"BoostOff", settings::boost, L"BoostOff", 0, nullptr, L"Mp3High"},
        {L"Speaker", settings::speaker, L"", 0, nullptr, L"Mp3High"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.chosen));
        items = menu(c.chosen);
        // The menu stays on the settings.
        EXPECT_EQ(names_of(items), names_of(menu(L"Settings")));
        if (c.text.empty())
            EXPECT_EQ(reg_number(c.value), c.number);
        else
            EXPECT_EQ(reg_text(c.value), c.text);
        if (c.marked) {
            EXPECT_TRUE(find_item(items, c.marked)->checked);
            EXPECT_EQ(find_item(items, c.marked)->style, L"");
        }
        EXPECT_EQ(find_item(items, L"Format")->caption, store_.translate(c.format_caption));
    }
    EXPECT_TRUE(document_.auto_record);
    EXPECT_FALSE(document_.speaker);
    EXPECT_EQ(document_.boost, L"BoostOff");
    EXPECT_FALSE(find_item(items, L"Boost")->checked);
    EXPECT_EQ(find_item(items, L"Boost")->style, L"MenuElementUnchecked");

    // A notification the system refuses leaves the setting and its mark.
    notification_works = false;
    items = menu(L"AutoRecord");
    EXPECT_TRUE(document_.auto_record);
    EXPECT_TRUE(find_item(items, L"AutoRecord")->checked);
    EXPECT_EQ(reg_number(settings::auto_record), 1u);
}

TEST_F(MainMenuTest, TheFormatAndBoostMenusMarkTheCurrentChoiceAndLeadBack) {
    document_.format = L"Mp3Low";
    std::vector<MenuItem> items = menu(L"Format");
    EXPECT_EQ(names_of(items), (Names{L"Mp3Low", L"Mp3Middle", L"Mp3High", L"Settings"}));
    EXPECT_EQ(items[3].caption, store_.translate(L"Cancel"));
    EXPECT_EQ((std::vector<bool>{items[0].checked, items[1].checked, items[2].checked}),
              (std::vector<bool>{true, false, false}));

    struct Case {
        const wchar_t* boost;
        std::vector<bool> checked;
        const wchar_t* off_style;
    };
    const Case cases[] = {
        {L"BoostOff", {false, false, false, false}, L"MenuElementUnchecked"},
        {L"Boost3", {false, false, false, true}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.boost));
        document_.set_boost(c.boost);
        items = menu(L"Boost");
        EXPECT_EQ(names_of(items),
                  (Names{L"BoostOff", L"Boost1", L"Boost2", L"Boost3", L"Settings"}));
        std::vector<bool> checked;
        for (size_t i = 0; i < 4; ++i) checked.push_back(items[i].checked);
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(items[0].style, c.off_style);
        EXPECT_EQ(items[4].caption, store_.translate(L"Cancel"));
    }
}

TEST_F(MainMenuTest, ATogglePickedInTheShownMenuKeepsTheSettingsOpenWithTheNewMark) {
    form.menu().show_menu(L"Settings", L"", true);
    run_frames(2);
    ASSERT_TRUE(on_stack(&form.menu()));
    ASSERT_EQ(form.menu().items().at(0).name, L"AutoRecord");
    for (bool expected : {true, false}) {
        form.menu().on_select(form.menu().vlist(), 0);
        run_frames(1);
        EXPECT_TRUE(on_stack(&form.menu()));
        EXPECT_EQ(form.menu().items().at(0).name, L"AutoRecord");
        EXPECT_EQ(form.menu().items().at(0).checked, expected);
        EXPECT_EQ(document_.auto_record, expected);
    }
}

TEST_F(MainMenuTest, QuickRecordIsOfferedOnlyWithKeysAndOpensWithThemLoaded) {
    EXPECT_EQ(find_item(menu(L"Settings"), L"QuickRecord"), nullptr);
    ASSERT_TRUE(
        os::reg_set_string(std::wstring(hardware_keys_path) + L"\\40C1", L"Name", L"Button 1"));
    ASSERT_NE(find_item(menu(L"Settings"), L"QuickRecord"), nullptr);

    EXPECT_TRUE(menu(L"QuickRecord").empty());
    ASSERT_NE(form.quick_record(), nullptr);
    EXPECT_EQ(form.quick_record()->keys().size(), 1u);
    EXPECT_EQ(top_form(), form.quick_record());
    EXPECT_TRUE(top_is_popup());
}

TEST_F(MainMenuTest, LanguagesAreOfferedWhenThereAreTwoAndANewOneReloadsTheScreens) {
    // English is the language in force, as the start-up would have chosen it.
    ASSERT_TRUE(store_.reload(language_file(L"english")));
    std::vector<MenuItem> items = menu(L"Language");
    EXPECT_EQ(names_of(items), (Names{L"Language#english", L"Language#german", L"Cancel"}));
    EXPECT_TRUE(items[0].checked);

    // The language in force loads nothing.
    EXPECT_TRUE(menu(L"Language#english").empty());
    EXPECT_FALSE(on_stack(&form.reload_form()));

    EXPECT_TRUE(menu(L"Language#german").empty());
    EXPECT_EQ(top_form(), &form.reload_form());
    EXPECT_TRUE(top_is_popup());
    // One frame later every screen has its new texts and the form is gone.
    run_frames(2);
    EXPECT_FALSE(on_stack(&form.reload_form()));
    EXPECT_NE(store_.translate(L"Cancel"), L"Cancel");

    // A program folder with one language offers no choice.
    const std::string one = device_.host("one language");
    fs::create_directories(one);
    fs::copy_file(std::string(VELLOMIR_PROGRAM_FOLDER) + "/english.lng", one + "/english.lng");
    configure("", one);
    EXPECT_EQ(find_item(menu(L"Settings"), L"Language"), nullptr);
}

TEST_F(MainMenuTest, MoveTakesTheListedRecordsOfMainMemoryToTheLargestCard) {
    // The larger card comes first in the configuration; the target is the
    // largest, whatever the order.
    configure(card("cards/big", "200000000") + card("cards/small", "100000000"));
    add_three();
    const std::string target = "cards/big/" + kRecordings;
    ASSERT_FALSE(fs::exists(device_.host(target)));
    EventLog events;

    EXPECT_TRUE(menu(L"Move").empty());

    // The folder was made; every record went under its own name.
    for (const char* name : {"Anna.mp3", "Ted.mp3", "Zoe.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::read_host_file(device_.host(target + name)), "mp3 data");
        EXPECT_FALSE(fs::exists(device_.host(kRecordings + name)));
    }
    EXPECT_EQ(record_paths(),
              (std::vector<std::wstring>{L"\\Storage Card\\My Documents\\My Tallumo\\Zoe.mp3",
                                         L"\\Storage Card\\My Documents\\My Tallumo\\Ted.mp3",
                                         L"\\Storage Card\\My Documents\\My Tallumo\\Anna.mp3"}));
    // Each moved row heard of its change.
    EXPECT_EQ(events.codes,
              (std::vector<int>{DocumentEvent::recording_renamed, DocumentEvent::recording_renamed,
                                DocumentEvent::recording_renamed}));
    // Nothing is left to move.
    EXPECT_FALSE(form.can_move());
}

TEST_F(MainMenuTest, MoveWithAFilterTakesOnlyTheListedAndReplacesNothing) {
    configure(card("cards/one", "100000000"));
    test::write_host_file(device_.host("cards/one/" + kRecordings + "Ted.mp3"), "older");
    add_three();
    // "8" (t, u, v) lists Ted and the card's own Ted only.
    form.on_key(L"8");
    ASSERT_EQ(form.filtered().size(), 2u);

    EXPECT_TRUE(menu(L"Move").empty());

    EXPECT_EQ(test::read_host_file(device_.host("cards/one/" + kRecordings + "Ted.mp3")), "older");
    EXPECT_EQ(test::read_host_file(device_.host("cards/one/" + kRecordings + "Ted~1.mp3")),
              "mp3 data");
    EXPECT_FALSE(fs::exists(device_.host(kRecordings + "Ted.mp3")));
    EXPECT_TRUE(fs::exists(device_.host(kRecordings + "Anna.mp3")));
    EXPECT_TRUE(fs::exists(device_.host(kRecordings + "Zoe.mp3")));
    EXPECT_EQ(
        find_record(document_.records, L"\\Storage Card\\My Documents\\My Tallumo\\Ted~1.mp3") >= 0,
        true);
}

TEST_F(MainMenuTest, AFileBeingWrittenStopsTheMoveWithAMessage) {
    configure(card("cards/one", "100000000"));
    add_three();
    // Ted, the second, is being written, as the recording that runs would be.
    File writer(L"%my_documents%\\My Tallumo\\Ted.mp3", FILE_APPEND);
    ASSERT_TRUE(writer.is_open());

    platform::clear_message_box_calls();
    EXPECT_TRUE(menu(L"Move").empty());
    expect_one_sorry_box();

    // What moved before stays moved; the rest stays where it was.
    EXPECT_TRUE(fs::exists(device_.host("cards/one/" + kRecordings + "Zoe.mp3")));
    EXPECT_TRUE(fs::exists(device_.host(kRecordings + "Ted.mp3")));
    EXPECT_FALSE(fs::exists(device_.host("cards/one/" + kRecordings + "Ted.mp3")));
    EXPECT_TRUE(fs::exists(device_.host(kRecordings + "Anna.mp3")));
    EXPECT_EQ(record_paths(),
              (std::vector<std::wstring>{L"\\Storage Card\\My Documents\\My Tallumo\\Zoe.mp3",
                                         L"\\My Documents\\My Tallumo\\Ted.mp3",
                                         L"\\My Documents\\My Tallumo\\Anna.mp3"}));
}

TEST_F(MainMenuTest, AMoveToAnotherVolumeKeepsTheSourceUntilTheCopyIsWhole) {
    test::OtherVolumeFolder other(device_.root());
    if (other.folder().empty())
        GTEST_SKIP() << "no second file system on this host";
    configure("[card]\nfolder = " + other.folder() + "\ncapacity = 100000000\n");
    std::string content(200000, 'x');
    for (size_t i = 0; i < content.size(); ++i) content[i] = char('a' + i % 23);
    add_recording("Anna.mp3", 1, content);
    document_.refresh();
    const std::string moved = other.folder() + "/" + kRecordings + "Anna.mp3";

    // The card takes only part of the file: the copy fails half way.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    small.rlim_cur = 65536;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    platform::clear_message_box_calls();
    std::vector<MenuItem> items = menu(L"Move");
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_TRUE(items.empty());
    expect_one_sorry_box();
    EXPECT_EQ(test::read_host_file(device_.host(kRecordings + "Anna.mp3")), content);
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(record_paths(), (std::vector<std::wstring>{L"\\My Documents\\My Tallumo\\Anna.mp3"}));

    // With room, the whole file goes and the source after it.
    menu(L"Move");
    EXPECT_EQ(test::read_host_file(moved), content);
    EXPECT_FALSE(fs::exists(device_.host(kRecordings + "Anna.mp3")));
    EXPECT_EQ(record_paths(),
              (std::vector<std::wstring>{L"\\Storage Card\\My Documents\\My Tallumo\\Anna.mp3"}));
}

TEST_F(MainMenuTest, HelpOpensOnlyPagesOfTheHelpFolderByArgumentVector) {
    test::LaunchLog launches;
    EXPECT_TRUE(menu(L"Help").empty());
    EXPECT_EQ(
        launches.launches(),
        (std::vector<std::vector<std::string>>{
            {"xdg-open", std::string(VELLOMIR_PROGRAM_FOLDER) + "/help/english/index.html"}}));

    // Links of a language file that would reach other files of the device,
    // such as the language file beside the help folder.
    ASSERT_TRUE(fs::exists(std::string(VELLOMIR_PROGRAM_FOLDER) + "/english.lng"));
    for (const wchar_t* link :
         {L"../english.lng", L"english/../../english.lng", L"english\\..\\..\\english.lng", L"..",
          L"\\Program Files\\Vellomir\\english.lng", L"/etc/passwd", L"%app_path%/english.lng",
          L"C:english.lng", L""}) {
        SCOPED_TRACE(narrow(link));
        store_.parse_text(std::wstring(L"Help_link=") + link + L"\n");
        EXPECT_TRUE(menu(L"Help").empty());
        EXPECT_EQ(launches.launches().size(), 1u);
    }
}

TEST_F(MainMenuTest, ExitStopsTheRecordingBeforeItQuits) {
    // A microphone that hears a second of a ramp, at the recording's format.
    test::write_host_file(device_.host("mic.wav"), mono_wav(44100, 44100));
    device_.write_device_ini(std::string("[system]\nprogram = ") + VELLOMIR_PROGRAM_FOLDER +
                             "\n[audio]\nbackend = file\noutput = speaker.wav\nspeed = fast\n"
                             "input = mic.wav\n");
    fs::create_directories(device_.host(kRecordings));
    ASSERT_TRUE(document_.record(false, L"", L"", 0));
    run_frames(2);
    EventLog events;

    EXPECT_TRUE(menu(L"Exit").empty());

    EXPECT_EQ(document_.record_session, nullptr);
    ASSERT_EQ(events.codes, (std::vector<int>{DocumentEvent::stopped}));
    EXPECT_FALSE(events.quit_pending[0]);
    platform::Message m;
    EXPECT_TRUE(platform::peek_message(&m, 0, platform::WM_QUIT, platform::WM_QUIT, false));
}

TEST_F(MainMenuTest, TheOtherActions) {
    add_three();
    // Delete asks about the listed records only.
    form.on_key(L"8");
    EXPECT_TRUE(menu(L"Delete").empty());
    EXPECT_EQ(top_form(), form.confirmation());
    EXPECT_EQ(form.paths_to_delete(),
              (std::vector<std::wstring>{L"\\My Documents\\My Tallumo\\Ted.mp3"}));
    EXPECT_EQ(form.confirmation()->text()->text(),
              os::replace_all(store_.translate(L"Confirm_deleting"), L"%count%", L"1"));
    app_.close_form(form.confirmation());

    // Refresh finds what came since.
    add_recording("Bob.mp3", 5);
    EXPECT_TRUE(menu(L"Refresh").empty());
    EXPECT_EQ(document_.records.size(), 4u);

    EXPECT_TRUE(menu(L"About").empty());
    EXPECT_EQ(top_form(), &form.about());
    EXPECT_FALSE(top_is_popup());

    EXPECT_TRUE(menu(L"Minimize").empty());
    EXPECT_TRUE(app_.window().main_window()->minimized());

    // Cancel and unknown names do nothing and close the menu.
    const std::vector<Element*> before = stack();
    EXPECT_TRUE(menu(L"Cancel").empty());
    EXPECT_TRUE(menu(L"Nonsense").empty());
    EXPECT_EQ(stack(), before);
}

}  // namespace
