#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/files/file_info.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/text/text.h"
#include "platform/display/display.h"
#include "platform/display/pixel_buffer.h"
#include "screens/filtered_text.h"
#include "screens/form_confirmation.h"
#include "screens/form_error.h"
#include "screens/form_main.h"
#include "screens/form_recording.h"
#include "screens/form_view.h"
#include "screens/record_item.h"
#include "skin/elements/button_element.h"
#include "skin/elements/image.h"
#include "skin/language/language_choice.h"
#include "skin/list/vlist.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"

namespace {

std::string narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

bool same_color(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The characters of the element's words drawn in that colour.
std::wstring text_in(const TextElement* text, const Color& color) {
    std::wstring out;
    for (const TextWord& word : text->words())
        if (same_color(word.color, color))
            out += word.text;
    return out;
}

class FormMainTest : public test::ScreenFixture {
  protected:
    ~FormMainTest() override { main_.reset(); }

    // A record at the end of the Document's list (the list's order is the
    // test's): a file in main memory's recordings folder, or a card path that
    // no file backs.
    std::wstring add_record(const std::wstring& artist, const std::wstring& title,
                            const std::wstring& album = L"My Tallumo", bool on_card = false) {
        RecordInfo rec;
        if (on_card) {
            rec.path = L"\\Storage Card\\My Tallumo\\" + title + L".mp3";
        } else {
            rec.path = os::join_path(os::native_path(L"%my_documents%"),
                                     L"My Tallumo\\" + title + L".mp3");
            test::write_host_file(device_.host("My Documents/My Tallumo/" + narrow(title) + ".mp3"),
                                  "not a sound");
        }
        rec.artist = artist;
        rec.title = title;
        rec.album = album;
        rec.size = L"1 KB";
        document_.records.push_back(rec);
        return rec.path;
    }
    void add_four_records() {
        add_record(L"John Smith", L"Weekly meeting");
        add_record(L"Record", L"Dentist");
        add_record(L"0171 555", L"Call back", L"Incoming");
        add_record(L"Carl", L"Car keys", L"Outgoing");
    }

    FormMain& open_main() {
        main_ = std::make_unique<FormMain>(&store_);
        app_.show_form(main_.get(), false);
        run_frames(2);
        return *main_;
    }

    void open_filter() {
        ASSERT_TRUE(tap(main_->filter_button()));
        // The keypad slides in before it takes taps.
        run_frames(40);
        ASSERT_TRUE(main_->keyboard().element()->is_effectively_visible());
    }
    // Taps the keypad: digits, "#", and "B" for backspace.
    void type_keys(const std::wstring& keys) {
        for (wchar_t key : keys) {
            KeyboardContainer& keypad = main_->keyboard();
            ButtonElement* button = key == L'B'   ? keypad.backspace_button()
                                    : key == L'#' ? keypad.hash_button()
                                                  : keypad.digit_button(key - L'0');
            ASSERT_TRUE(tap(button));
        }
        run_frames(3);
    }

    std::vector<std::wstring> listed_titles() const {
        std::vector<std::wstring> titles;
        for (int index : main_->filtered())
            titles.push_back(document_.records[size_t(index)].title);
        return titles;
    }
    RecordItem* row(int position) const {
        for (VListItem* item : main_->list()->rows())
            if (item->index() == position)
                return dynamic_cast<RecordItem*>(item);
        return nullptr;
    }
    bool file_exists(const std::wstring& path) const { return FileInfo(path).exists(); }

    std::unique_ptr<FormMain> main_;
};

// Every way the keys narrow the list, and what each row then highlights: the
// matched part in the skin's filter colour, as many characters as keys.
TEST_F(FormMainTest, KeypadFilterNarrowsTheListAndHighlightsTheMatch) {
    add_four_records();
    open_main();
    struct Case {
        const char* what;
        std::wstring keys;
        std::wstring filter_after;
        std::vector<std::wstring> titles;
        std::wstring artist_highlight;  // of the first row
        std::wstring title_highlight;
    };
    const Case cases[] = {
        {"artist only", L"5646", L"5646", {L"Weekly meeting"}, L"John", L""},
        {"title only", L"3", L"3", {L"Dentist"}, L"", L"D"},
        {"artist and title", L"227", L"227", {L"Car keys"}, L"Car", L"Car"},
        {"a number artist matches its own digits", L"0171", L"0171", {L"Call back"}, L"0171", L""},
        {"a digit of the table matches itself too", L"555", L"555", {L"Call back"}, L"555", L""},
        {"several records", L"5", L"5", {L"Weekly meeting", L"Call back", L"Car keys"}, L"J", L""},
        {"no match ignores further digits", L"662", L"66", {}, L"", L""},
        {"backspace widens again", L"66B", L"6", {L"Weekly meeting"}, L"", L"m"},
    };
    ASSERT_TRUE(same_color(main_->highlight(), Color{240, 82, 72, 255}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_filter();
        type_keys(c.keys);
        EXPECT_EQ(main_->filter(), c.filter_after);
        EXPECT_EQ(listed_titles(), c.titles);
        EXPECT_EQ(main_->list()->item_count(), int(c.titles.size()));
        if (!c.titles.empty()) {
            RecordItem* first = row(0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->name()->text(), c.titles[0]);
            EXPECT_EQ(text_in(first->artist(), main_->highlight()), c.artist_highlight);
            EXPECT_EQ(text_in(first->name(), main_->highlight()), c.title_highlight);
        }
        ASSERT_TRUE(tap(main_->close_filter_button()));
        run_frames(40);
        EXPECT_TRUE(main_->filter().empty());
        EXPECT_EQ(listed_titles().size(), 4u);
        EXPECT_FALSE(main_->keyboard().element()->is_visible());
    }
}

TEST_F(FormMainTest, FilteringShowsTheKeypadAndBackspaceOnAnEmptyFilterEndsIt) {
    add_four_records();
    open_main();
    EXPECT_FALSE(main_->keyboard().element()->is_visible());
    EXPECT_FALSE(main_->close_filter_button()->is_visible());
    open_filter();
    EXPECT_FALSE(main_->filter_button()->is_visible());
    EXPECT_TRUE(main_->close_filter_button()->is_visible());

    type_keys(L"B");
    // It leaves through its animation, not at once.
    const Animation* slide = main_->keyboard().element()->visibility_animation();
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->is_running());
    run_frames(40);
    EXPECT_FALSE(slide->is_running());
    EXPECT_FALSE(main_->keyboard().element()->is_visible());
    EXPECT_TRUE(main_->filter_button()->is_visible());
    EXPECT_FALSE(main_->close_filter_button()->is_visible());
    EXPECT_EQ(listed_titles().size(), 4u);
}

// Without "keyboard.txt" the table is empty and each key stands only for
// itself.
TEST(FilteredText, WithoutAKeypadTableEachKeyMatchesItself) {
    const KeypadDictionary none(L"\\nowhere\\keyboard.txt");
    EXPECT_TRUE(none.table().empty());
    EXPECT_EQ(none.letters(L'5'), L"5");
    EXPECT_EQ(t9_find(L"john 555", L"55", none), 5);
    EXPECT_EQ(t9_find(L"john 555", L"5", none), 5);
    EXPECT_EQ(t9_find(L"john", L"5", none), -1);

    Form form;
    TextElement text(&form);
    const Color red{255, 0, 0, 255};
    show_filtered_text(&text, L"John 555", L"55", none, red);
    EXPECT_EQ(text.text(), L"John 555");
    EXPECT_EQ(text_in(&text, red), L"55");
    show_filtered_text(&text, L"John 555", L"", none, red);
    EXPECT_EQ(text_in(&text, red), L"");
}

// The events that change the Document's list keep the filtered list and the
// rows in step while a filter is active.
TEST_F(FormMainTest, ListEventsKeepTheFilteredListInStep) {
    add_four_records();
    open_main();
    open_filter();
    type_keys(L"227");
    ASSERT_EQ(listed_titles(), std::vector<std::wstring>{L"Car keys"});
    auto& records = document_.records;
    auto insert_front = [&](const std::wstring& artist, const std::wstring& title) {
        RecordInfo rec;
        rec.path = L"\\My Documents\\My Tallumo\\" + title + L".mp3";
        rec.artist = artist;
        rec.title = title;
        records.insert(records.begin(), rec);
        document_.notify({DocumentEvent::recording_inserted, 0});
        run_frames(2);
    };

    insert_front(L"Cara", L"Passing");
    EXPECT_EQ(main_->filtered(), (std::vector<int>{0, 4}));
    EXPECT_EQ(main_->list()->item_count(), 2);

    insert_front(L"Zed", L"Not passing");
    EXPECT_EQ(main_->filtered(), (std::vector<int>{1, 5}));
    EXPECT_EQ(main_->list()->item_count(), 2);

    records.erase(records.begin() + 1);
    document_.notify({DocumentEvent::recording_removed, 1});
    run_frames(20);
    EXPECT_EQ(listed_titles(), std::vector<std::wstring>{L"Car keys"});
    EXPECT_EQ(main_->list()->item_count(), 1);

    // A record that is not listed leaves the rows as they are.
    records.erase(records.begin());
    document_.notify({DocumentEvent::recording_removed, 0});
    EXPECT_EQ(main_->filtered(), std::vector<int>{3});
    EXPECT_EQ(main_->list()->item_count(), 1);

    records[3].title = L"Car wash";
    document_.notify({DocumentEvent::recording_renamed, 3});
    run_frames(2);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->name()->text(), L"Car wash");
    EXPECT_EQ(text_in(row(0)->name(), main_->highlight()), L"Car");
    EXPECT_EQ(main_->filter(), L"227");

    document_.notify({DocumentEvent::list_reloaded, 0});
    run_frames(40);
    EXPECT_TRUE(main_->filter().empty());
    EXPECT_EQ(main_->filtered(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(main_->list()->item_count(), 4);
    EXPECT_FALSE(main_->keyboard().element()->is_visible());
}

TEST_F(FormMainTest, ANewRecordingClearsTheFilterScrollsToItAndOpensTheRecordingScreen) {
    for (int i = 0; i < 30; ++i) add_record(L"Record", L"Memo " + std::to_wstring(i));
    open_main();
    open_filter();
    type_keys(L"6");
    ASSERT_EQ(listed_titles().size(), 30u);
    type_keys(L"66");
    ASSERT_TRUE(listed_titles().empty());

    // Whatever order the Document keeps, the screen shows the new entry
    // where it is: here at the end, far below the window.
    add_record(L"Record", L"Newest");
    document_.notify({DocumentEvent::stopped, 0});
    document_.notify({DocumentEvent::recording_started, 30});
    EXPECT_TRUE(main_->filter().empty());
    EXPECT_EQ(main_->filtered().size(), 31u);
    EXPECT_EQ(top_form(), main_->recording());
    EXPECT_FALSE(top_is_popup());

    app_.close_form(main_->recording());
    run_frames(60);
    EXPECT_NE(row(30), nullptr) << "the new recording's row is in the window";
    EXPECT_EQ(row(0), nullptr) << "the list scrolled away from the top";
}

TEST_F(FormMainTest, ARecordingThatContinuesOpensTheRecordingScreen) {
    add_four_records();
    open_main();
    document_.notify({DocumentEvent::recording_continued, 0});
    EXPECT_EQ(top_form(), main_->recording());
    EXPECT_FALSE(top_is_popup());
}

TEST_F(FormMainTest, RecordingFailuresShowTheErrorDialogAndOtherEventsShowNothing) {
    add_four_records();
    open_main();
    const struct {
        s32 code;
        const wchar_t* key;  // null: nothing shown
    } cases[] = {
        {DocumentEvent::storage_problem, L"Sorry_card_problem"},
        {DocumentEvent::writer_failed, L"Sorry_no_memory"},
        {DocumentEvent::device_too_slow, L"Sorry_too_slow_device"},
        {DocumentEvent::pause_changed, nullptr},
        {DocumentEvent::stopped, nullptr},
        {DocumentEvent::call_state_changed, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        document_.notify({c.code, 0});
        run_frames(1);
        if (!c.key) {
            EXPECT_EQ(stack(), std::vector<Element*>{main_.get()});
            continue;
        }
        ASSERT_EQ(top_form(), main_->error());
        EXPECT_TRUE(top_is_popup());
        ASSERT_NE(main_->error()->text(), nullptr);
        EXPECT_EQ(main_->error()->text()->text(), store_.translate(c.key));
        EXPECT_NE(store_.translate(c.key), std::wstring(c.key)) << "translated";
        ASSERT_TRUE(tap(L"btnClose"));
        run_frames(20);
        EXPECT_EQ(top_form(), main_.get());
    }
}

// A recording that cannot start says why in the error dialog, and the list
// stays as it was.
TEST_F(FormMainTest, ARecordingThatCannotStartShowsWhy) {
    namespace fs = std::filesystem;
    const std::string tallumo = device_.host("My Documents/My Tallumo");
    const auto folder_is_a_file = [&] {
        fs::remove_all(tallumo);
        test::write_host_file(tallumo, "in the way");
    };
    const auto documents_is_a_file = [&] {
        fs::remove_all(device_.host("My Documents"));
        test::write_host_file(device_.host("My Documents"), "in the way");
    };
    // clang-format off
    const struct Case {
        const char* name;
        std::function<void()> break_it;
        const wchar_t* reason;
    } cases[] = {
        // The fixture's file backend has no microphone file.
        {"no microphone", [] {}, L"Record_failed_microphone"},
        {"the recordings folder is a file", folder_is_a_file, L"Record_failed_file"},
        {"no folder can be made in My Documents", documents_is_a_file, L"Record_failed_folder"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(device_.host("My Documents"));
        fs::create_directories(tallumo);
        document_.records.clear();
        add_record(L"Record", L"Dentist");
        open_main();
        c.break_it();
        ASSERT_TRUE(tap(main_->record_button()));
        run_frames(1);
        EXPECT_FALSE(document_.record_session);
        EXPECT_EQ(document_.record_failure, c.reason);
        ASSERT_EQ(top_form(), main_->error());
        EXPECT_TRUE(top_is_popup());
        ASSERT_NE(main_->error()->text(), nullptr);
        const std::wstring expected =
            store_.translate(L"Record_failed") + L" " + store_.translate(c.reason);
        EXPECT_EQ(main_->error()->text()->text(), expected);
        EXPECT_EQ(expected, L"The recording could not start. " + store_.translate(c.reason));
        EXPECT_NE(store_.translate(c.reason), std::wstring(c.reason)) << "translated";
        EXPECT_EQ(listed_titles(), std::vector<std::wstring>{L"Dentist"});
        EXPECT_EQ(main_->list()->item_count(), 1);
        ASSERT_TRUE(tap(L"btnClose"));
        run_frames(20);
        EXPECT_EQ(top_form(), main_.get());
        app_.close_form(main_.get());
        run_frames(1);
    }
}

TEST_F(FormMainTest, ATappedRowOpensThePlayerAlsoWhenItsFileDoesNotPlay) {
    add_four_records();
    open_main();
    VList* list = main_->list();
    ASSERT_NE(row(1), nullptr);
    tap_at(list->x() + list->width() / 2, list->y() + row(0)->height() + row(1)->height() / 2);
    run_frames(1);
    EXPECT_EQ(top_form(), main_->view());
    EXPECT_FALSE(top_is_popup());
    EXPECT_EQ(document_.play_session, nullptr) << "the file is no sound";
    EXPECT_EQ(document_.track.path, document_.records[1].path);
}

TEST_F(FormMainTest, ConfirmedDeleteWithAFilterDeletesOnlyTheListedRecords) {
    add_four_records();
    std::vector<std::wstring> paths;
    for (const RecordInfo& rec : document_.records) paths.push_back(rec.path);
    open_main();
    open_filter();
    type_keys(L"5");
    ASSERT_EQ(listed_titles().size(), 3u);

    main_->ask_delete();
    run_frames(1);
    ASSERT_EQ(top_form(), main_->confirmation());
    EXPECT_TRUE(top_is_popup());
    EXPECT_EQ(main_->confirmation()->text()->text(), L"Delete 3 recording(s)?");
    ASSERT_TRUE(tap(L"btnOk"));
    run_frames(40);

    EXPECT_EQ(top_form(), main_.get());
    EXPECT_EQ(listed_titles(), std::vector<std::wstring>{L"Dentist"});
    EXPECT_TRUE(main_->filter().empty());
    EXPECT_FALSE(main_->keyboard().element()->is_visible());
    EXPECT_FALSE(file_exists(paths[0]));
    EXPECT_TRUE(file_exists(paths[1]));
    EXPECT_FALSE(file_exists(paths[2]));
    EXPECT_FALSE(file_exists(paths[3]));
}

TEST_F(FormMainTest, CancelledDeleteDeletesNothing) {
    add_four_records();
    open_main();
    main_->ask_delete();
    run_frames(1);
    ASSERT_TRUE(tap(L"btnCancel"));
    run_frames(20);
    EXPECT_EQ(top_form(), main_.get());
    EXPECT_EQ(listed_titles().size(), 4u);
    for (const RecordInfo& rec : document_.records) EXPECT_TRUE(file_exists(rec.path));
}

// The question counts the records listed when it is asked; a recording that
// starts while it is open clears the filter, and the OK must still delete
// only those, never the records that the cleared filter lists since.
TEST_F(FormMainTest, DeleteErasesWhatTheQuestionCountedEvenWhenARecordingStartedMeanwhile) {
    add_four_records();
    open_main();
    open_filter();
    type_keys(L"3");
    ASSERT_EQ(listed_titles(), std::vector<std::wstring>{L"Dentist"});
    main_->ask_delete();
    run_frames(1);
    EXPECT_EQ(main_->confirmation()->text()->text(), L"Delete 1 recording(s)?");

    // The recording's file is open for writing, as the writer keeps it.
    const std::wstring recording = add_record(L"Record", L"Live");
    std::rotate(document_.records.rbegin(), document_.records.rbegin() + 1,
                document_.records.rend());
    File writer(recording, FILE_APPEND);
    ASSERT_TRUE(writer.is_open());
    document_.notify({DocumentEvent::stopped, 0});
    document_.notify({DocumentEvent::recording_started, 0});
    ASSERT_TRUE(main_->filter().empty());
    ASSERT_EQ(main_->filtered().size(), 5u);
    app_.close_form(main_->recording());
    run_frames(2);

    ASSERT_EQ(top_form(), main_->confirmation());
    ASSERT_TRUE(tap(L"btnOk"));
    run_frames(20);
    EXPECT_EQ(listed_titles(),
              (std::vector<std::wstring>{L"Live", L"Weekly meeting", L"Call back", L"Car keys"}));
    for (const RecordInfo& rec : document_.records) EXPECT_TRUE(file_exists(rec.path));
}

TEST_F(FormMainTest, DeleteKeepsTheFileBeingRecordedListed) {
    add_four_records();
    const std::wstring recording = add_record(L"Record", L"Live");
    File writer(recording, FILE_APPEND);
    ASSERT_TRUE(writer.is_open());
    open_main();
    main_->ask_delete();
    run_frames(1);
    EXPECT_EQ(main_->confirmation()->text()->text(), L"Delete 5 recording(s)?");
    ASSERT_TRUE(tap(L"btnOk"));
    run_frames(20);
    EXPECT_EQ(listed_titles(), std::vector<std::wstring>{L"Live"});
    EXPECT_TRUE(file_exists(recording));
    EXPECT_EQ(main_->list()->item_count(), 1);
}

TEST_F(FormMainTest, RecordIconByPlaceAndAlbum) {
    open_main();
    const std::wstring main_memory =
        os::join_path(os::native_path(L"%my_documents%"), L"My Tallumo\\a.mp3");
    const std::wstring calls =
        os::join_path(os::native_path(L"%my_documents%"), L"My Tallumo\\Incoming\\a.mp3");
    const std::wstring card = L"\\Storage Card\\My Tallumo\\a.mp3";
    const struct {
        std::wstring album;
        std::wstring path;
        const wchar_t* node;
    } cases[] = {
        {L"My Tallumo", main_memory, L"main_memory"},
        {L"Incoming", calls, L"main_memory_incoming"},
        {L"Outgoing", main_memory, L"main_memory_outgoing"},
        {L"My Tallumo", card, L"card"},
        {L"Incoming", card, L"card_incoming"},
        {L"Outgoing", card, L"card_outgoing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.node));
        Picture expected;
        store_.get_picture(expected, store_.find_node(c.node), L"src", Picture());
        ASSERT_NE(expected, Picture()) << "the skin has the picture";
        EXPECT_EQ(main_->record_icon(c.album, c.path), expected);
    }
}

TEST_F(FormMainTest, RowsShowTheIconOfTheirPlaceAndAlbum) {
    add_record(L"Record", L"Here");
    add_record(L"Anna", L"Call", L"Outgoing", true);
    open_main();
    ASSERT_NE(row(0), nullptr);
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(row(0)->icon()->picture(),
              main_->record_icon(L"My Tallumo", document_.records[0].path));
    Picture card_outgoing;
    store_.get_picture(card_outgoing, store_.find_node(L"card_outgoing"), L"src", Picture());
    EXPECT_EQ(row(1)->icon()->picture(), card_outgoing);
}

// A new language rebuilds the screen and makes its dialogs and screens again:
// a dialog that was open goes off the stack, the next one shows the new
// language, and the filter survives with the keypad put away.
TEST_F(FormMainTest, ALanguageSwitchRebuildsEveryScreen) {
    add_four_records();
    open_main();
    open_filter();
    type_keys(L"5");
    document_.notify({DocumentEvent::storage_problem, 0});
    run_frames(1);
    ASSERT_EQ(top_form(), main_->error());
    const std::wstring english = main_->error()->text()->text();

    ASSERT_TRUE(store_.reload(language_file(L"german")));
    app_.show_form(&main_->reload_form(), true);
    run_frames(3);
    EXPECT_EQ(stack(), std::vector<Element*>{main_.get()});
    EXPECT_EQ(main_->filter(), L"5");
    EXPECT_EQ(listed_titles().size(), 3u);
    EXPECT_EQ(main_->list()->item_count(), 3);
    EXPECT_FALSE(main_->keyboard().element()->is_visible());
    EXPECT_FALSE(main_->close_filter_button()->is_visible());

    document_.notify({DocumentEvent::storage_problem, 0});
    run_frames(1);
    ASSERT_EQ(top_form(), main_->error());
    EXPECT_EQ(main_->error()->text()->text(), store_.translate(L"Sorry_card_problem"));
    EXPECT_NE(main_->error()->text()->text(), english);
    ASSERT_TRUE(tap(L"btnClose"));
    run_frames(20);

    // The rebuilt keypad and buttons answer.
    ASSERT_TRUE(tap(main_->filter_button()));
    run_frames(40);
    type_keys(L"6");
    EXPECT_EQ(main_->filter(), L"56");
}

// The keypad covers the lower part of the list; every filtered row must
// still be reachable above it, and hiding the keypad gives the room back.
TEST_F(FormMainTest, EveryFilteredRowScrollsAboveTheKeypad) {
    add_four_records();
    open_main();
    VList* list = main_->list();
    const int border = list->scroll_border_max();
    open_filter();
    type_keys(L"5");
    ASSERT_EQ(list->item_count(), 3);
    const Element* keypad = main_->keyboard().element();
    ASSERT_LT(keypad->y(), list->y() + list->height()) << "the keypad no longer covers the list";

    list->scroll_to_index(2);
    run_frames(60);
    ASSERT_NE(row(2), nullptr);
    const int rows_top = list->y() + int(std::floor(list->scroll()));
    const int last_bottom = rows_top + list->content_height();
    EXPECT_LE(last_bottom, keypad->y());
    EXPECT_GE(last_bottom - row(2)->height(), list->y());
    // The row shown just above the keypad is the one a tap there opens.
    tap_at(list->x() + list->width() / 2, last_bottom - row(2)->height() / 2);
    run_frames(1);
    EXPECT_EQ(top_form(), main_->view());
    EXPECT_EQ(document_.track.path, document_.records[3].path);
    ASSERT_TRUE(tap(L"btnClose"));
    run_frames(20);

    ASSERT_TRUE(tap(main_->close_filter_button()));
    run_frames(40);
    EXPECT_EQ(list->scroll_border_max(), border);
}

// The filtered list with the keypad, as the user sees it.
TEST_F(FormMainTest, ScreenshotOfTheFilteredListWithTheKeypad) {
    add_four_records();
    open_main();
    open_filter();
    type_keys(L"5");
    main_->list()->scroll_to_index(2);
    run_frames(60);
    platform::Display* display = app_.window().display();
    ASSERT_NE(display, nullptr);
    const platform::PixelBuffer& back = display->back_buffer();
    if (const char* folder = std::getenv("VELLOMIR_SCREENSHOTS")) {
        EXPECT_TRUE(platform::save_png(std::string(folder) + "/main-list-keypad.png", back));
    }
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(test::frame_hash(back)));
    EXPECT_EQ(std::string(hash), "025d21fbd7daf0a3")
        << "the filtered list looks different; VELLOMIR_SCREENSHOTS=folder shows it";
}

// The main list as the user sees it. VELLOMIR_SCREENSHOTS=folder writes the
// picture there, so that a person can look at it.
TEST_F(FormMainTest, ScreenshotOfTheMainList) {
    add_record(L"John Smith", L"Weekly meeting");
    add_record(L"Record", L"Dentist at nine");
    add_record(L"Anna Berg", L"Flight change", L"Incoming");
    add_record(L"0171 555 2020", L"Call back", L"Outgoing");
    add_record(L"Record", L"Shopping list", L"My Tallumo", true);
    add_record(L"Carl", L"Car keys", L"Incoming", true);
    open_main();
    run_frames(30);
    platform::Display* display = app_.window().display();
    ASSERT_NE(display, nullptr);
    const platform::PixelBuffer& back = display->back_buffer();
    if (const char* folder = std::getenv("VELLOMIR_SCREENSHOTS")) {
        EXPECT_TRUE(platform::save_png(std::string(folder) + "/main-list.png", back));
    }
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(test::frame_hash(back)));
    EXPECT_EQ(std::string(hash), "15cd8ad54903f0d8")
        << "the main list looks different; VELLOMIR_SCREENSHOTS=folder shows it";
}

}  // namespace
