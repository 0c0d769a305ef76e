#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/files/file.h"
#include "core/registry/registry.h"
#include "document/document/document.h"
#include "document/names/number_texts.h"
#include "document/settings/quality_presets.h"
#include "platform/messages/message_queue.h"
#include "tests/document/document_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Heard : public DocumentListener {
    void on_document_event(const DocumentEvent& event) override { events.push_back(event); }
    std::vector<std::pair<s32, s32>> codes() const {
        std::vector<std::pair<s32, s32>> out;
        for (const DocumentEvent& e : events) out.push_back({e.code, e.index});
        return out;
    }
    std::vector<DocumentEvent> events;
};

class Recordings : public test::DocumentFixture {
  protected:
    Recordings() {
        fs::create_directories(device_.host("cards/small/My Documents/My Tallumo"));
        fs::create_directories(device_.host("cards/large/My Documents/My Tallumo"));
        fs::create_directories(device_.host("cards/docs"));
        fs::create_directories(device_.host("cards/tiny/My Documents/My Tallumo"));
        device_.write_device_ini(cards);
    }
    static constexpr const char* cards =
        "[card]\nname = Storage Card\nfolder = cards/large\ncapacity = 4000000000\n"
        "[card]\nname = Storage Card2\nfolder = cards/small\ncapacity = 1000000000\n"
        "[card]\nname = Tiny\nfolder = cards/tiny\ncapacity = 1000000\n";
    std::vector<std::wstring> paths() const {
        std::vector<std::wstring> out;
        for (const RecordInfo& r : document_->records) out.push_back(r.path);
        return out;
    }
};

TEST_F(Recordings, LocationsAreMainMemoryThenCardsByCapacity) {
    // A card that holds the documents folder is main memory's, not a card.
    device_.write_device_ini(
        std::string(cards) +
        "[card]\nname = My Documents\nfolder = cards/docs\ncapacity = 8000000000\n");
    Document& document = make_document();
    const std::vector<Location> locations = document.collect_locations();
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].path, L"\\My Documents\\My Tallumo");
    EXPECT_EQ(locations[0].name, L"Menu_MainMemory");
    EXPECT_EQ(locations[1].path, L"\\Storage Card2\\My Documents\\My Tallumo");
    EXPECT_EQ(locations[1].name, L"Storage Card2");
    EXPECT_EQ(locations[1].capacity, 1000000000.0);
    EXPECT_EQ(locations[2].path, L"\\Storage Card\\My Documents\\My Tallumo");
    EXPECT_EQ(locations[2].capacity, 4000000000.0);
}

TEST_F(Recordings, RefreshListsEveryLocationNewestFirst) {
    put("My Documents/My Tallumo/a.mp3", tagged(L"Anna", L"Call", L"Incoming"), 10);
    put("My Documents/My Tallumo/Incoming/b.mp3", tagged(L"Bob", L"Talk", L"Incoming"), 5);
    put("My Documents/My Tallumo/Outgoing/deep/c.MP3", tagged(L"", L"", L""), 30);
    put("My Documents/My Tallumo/empty.mp3", "", 1);
    put("My Documents/My Tallumo/notes.txt", "text", 1);
    put("cards/small/My Documents/My Tallumo/d.wav", "RIFF....", 20);
    put("cards/large/My Documents/My Tallumo/Outgoing/e.mp3", tagged(L"Eve", L"E", L"Outgoing"), 2);
    put("cards/tiny/My Documents/My Tallumo/f.mp3", tagged(L"F", L"F", L"F"), 3);
    Document& document = make_document();
    Heard heard;
    document.refresh();
    EXPECT_EQ(paths(), (std::vector<std::wstring>{
                           L"\\Storage Card\\My Documents\\My Tallumo\\Outgoing\\e.mp3",
                           L"\\My Documents\\My Tallumo\\Incoming\\b.mp3",
                           L"\\My Documents\\My Tallumo\\a.mp3",
                           L"\\Storage Card2\\My Documents\\My Tallumo\\d.wav",
                           L"\\My Documents\\My Tallumo\\Outgoing\\deep\\c.MP3",
                       }));
    const std::vector<RecordInfo>& r = document.records;
    EXPECT_EQ(r[1].artist, L"Bob");
    EXPECT_EQ(r[1].title, L"Talk");
    EXPECT_EQ(r[1].album, L"Incoming");
    EXPECT_EQ(r[1].size,
              size_text(fs::file_size(device_.host("My Documents/My Tallumo/Incoming/b.mp3"))));
    // Without a tag: the file and folder names.
    EXPECT_EQ(r[3].artist, L"");
    EXPECT_EQ(r[3].title, L"d");
    EXPECT_EQ(r[3].album, L"My Tallumo");
    EXPECT_EQ(r[3].size, L"8B");
    EXPECT_EQ(heard.codes(), (std::vector<std::pair<s32, s32>>{{DocumentEvent::list_reloaded, 0}}));
    // A second refresh gives the same list.
    document.refresh();
    EXPECT_EQ(document.records.size(), 5u);
}

TEST_F(Recordings, FilesFoundByTheScanEnterOnceAtTheirPlace) {
    put("My Documents/My Tallumo/old.mp3", tagged(L"A", L"Old", L"R"), 60);
    put("My Documents/My Tallumo/new.mp3", tagged(L"A", L"New", L"R"), 1);
    Document& document = make_document();
    Heard heard;
    document.on_file(document.folder_scanner, L"\\My Documents\\My Tallumo\\old.mp3");
    document.on_file(document.folder_scanner, L"\\My Documents\\My Tallumo\\new.mp3");
    document.on_file(document.folder_scanner, L"\\My Documents\\My Tallumo\\old.mp3");
    document.on_file(document.folder_scanner, L"\\My Documents\\My Tallumo\\missing.mp3");
    document.on_file(document.folder_scanner, L"\\My Documents\\My Tallumo\\x.txt");
    EXPECT_EQ(heard.codes(),
              (std::vector<std::pair<s32, s32>>{{DocumentEvent::recording_inserted, 0},
                                                {DocumentEvent::recording_inserted, 0}}));
    EXPECT_EQ(document.records[0].title, L"New");
    EXPECT_TRUE(document.erase_record_at(1));
    EXPECT_FALSE(document.erase_record_at(1));
    EXPECT_EQ(document.records.size(), 1u);
    EXPECT_EQ(heard.events.size(), 2u);  // erasing by index sends nothing
}

TEST_F(Recordings, RemoveDeletesTheFileThenItsEntry) {
    put("My Documents/My Tallumo/a.mp3", tagged(L"A", L"A", L"R"), 10);
    put("My Documents/My Tallumo/b.mp3", tagged(L"B", L"B", L"R"), 5);
    Document& document = make_document();
    document.refresh();
    Heard heard;

    // Not in the list: nothing happens.
    put("My Documents/stray.mp3", tagged(L"S", L"S", L"R"), 1);
    document.track = TrackInfo(L"\\My Documents\\stray.mp3");
    document.remove();
    EXPECT_TRUE(fs::exists(device_.host("My Documents/stray.mp3")));

    // A file that cannot be deleted (it is being written) keeps its entry.
    document.track = TrackInfo(L"\\My Documents\\My Tallumo\\a.mp3");
    {
        File writer(L"\\My Documents\\My Tallumo\\a.mp3", FILE_APPEND);
        ASSERT_TRUE(writer.is_open());
        document.remove();
    }
    EXPECT_EQ(document.records.size(), 2u);
    EXPECT_TRUE(heard.events.empty());

    document.remove();
    EXPECT_FALSE(fs::exists(device_.host("My Documents/My Tallumo/a.mp3")));
    EXPECT_EQ(paths(), std::vector<std::wstring>{L"\\My Documents\\My Tallumo\\b.mp3"});
    EXPECT_EQ(heard.codes(),
              (std::vector<std::pair<s32, s32>>{{DocumentEvent::recording_removed, 1}}));
}

TEST_F(Recordings, RenameRewritesTheTagInPlaceAndMovesTheFile) {
    const std::string audio(5000, '\x55');
    put("My Documents/My Tallumo/Anna 1.mp3", tagged(L"Anna", L"Old", L"Incoming", audio), 10);
    put("My Documents/My Tallumo/b.mp3", tagged(L"B", L"B", L"R"), 5);
    const std::string before =
        test::read_host_file(device_.host("My Documents/My Tallumo/Anna 1.mp3"));
    Document& document = make_document();
    document.refresh();
    document.track = TrackInfo(L"\\My Documents\\My Tallumo\\Anna 1.mp3");
    document.track.artist = L"Anna";
    document.track.title = L"Old";
    Heard heard;

    document.rename(L"Old");  // the same title: nothing
    EXPECT_TRUE(heard.events.empty());

    document.rename(L"a:b\nc\r");
    const std::wstring renamed = L"\\My Documents\\My Tallumo\\Anna a b c.mp3";
    EXPECT_EQ(document.track.path, renamed);
    EXPECT_EQ(document.track.title, L"a:b c");
    EXPECT_EQ(document.records[1].path, renamed);
    EXPECT_EQ(document.records[1].title, L"a:b c");
    EXPECT_EQ(heard.codes(),
              (std::vector<std::pair<s32, s32>>{{DocumentEvent::recording_renamed, 1}}));
    std::wstring saved;
    EXPECT_TRUE(os::reg_get_string(settings::key(), L"Path", &saved));
    EXPECT_EQ(saved, renamed);

    const std::string after =
        test::read_host_file(device_.host("My Documents/My Tallumo/Anna a b c.mp3"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(after.size() - audio.size()), audio);
    std::wstring artist, title, album;
    read_tags(renamed, artist, title, album);
    EXPECT_EQ(title, L"a:b c");
    EXPECT_EQ(artist, L"Anna");
    EXPECT_FALSE(fs::exists(device_.host("My Documents/My Tallumo/Anna 1.mp3")));
}

TEST_F(Recordings, ARenameThatCannotMoveChangesNothing) {
    put("My Documents/My Tallumo/a.mp3", tagged(L"A", L"Old", L"R"), 10);
    const std::string before = test::read_host_file(device_.host("My Documents/My Tallumo/a.mp3"));
    Document& document = make_document();
    document.refresh();
    document.track = TrackInfo(L"\\My Documents\\My Tallumo\\a.mp3");
    Heard heard;
    {
        File writer(L"\\My Documents\\My Tallumo\\a.mp3", FILE_APPEND);
        document.rename(L"New");
    }
    EXPECT_EQ(document.records[0].path, L"\\My Documents\\My Tallumo\\a.mp3");
    EXPECT_EQ(document.records[0].title, L"Old");
    EXPECT_EQ(document.track.path, L"\\My Documents\\My Tallumo\\a.mp3");
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(test::read_host_file(device_.host("My Documents/My Tallumo/a.mp3")), before);
    // Not in the list: nothing either.
    document.track = TrackInfo(L"\\My Documents\\x.mp3");
    document.rename(L"New");
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(Recordings, ATagLargerThanItsFileIsNotRewritten) {
    // A header declaring 256 MiB in front of a few bytes: a damaged file.
    std::string damaged = std::string("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) +
                          std::string("TIT2\0\0\0\x04\0\0\0old", 14) + "audio";
    put("My Documents/My Tallumo/a.mp3", damaged, 10);
    Document& document = make_document();
    document.refresh();
    ASSERT_EQ(document.records.size(), 1u);
    document.track = TrackInfo(L"\\My Documents\\My Tallumo\\a.mp3");
    document.rename(L"New");
    const std::string after =
        test::read_host_file(device_.host("My Documents/My Tallumo/ New.mp3"));
    EXPECT_EQ(after, damaged);
}

TEST_F(Recordings, StorageOfTheCurrentTrack) {
    Document& document = make_document();
    put("cards/large/My Documents/My Tallumo/a.mp3", "x", 1);
    put("My Documents/My Tallumo/here.mp3", "x", 1);
    // Main memory stays, but a file there can go as one on a card can.
    const std::vector<std::pair<std::wstring, bool>> cases = {
        {L"\\My Documents\\My Tallumo\\here.mp3", false},
        {L"\\My Documents\\My Tallumo\\gone.mp3", true},
        {L"\\Storage Card\\My Documents\\My Tallumo\\a.mp3", false},
        {L"\\Storage Card\\My Documents\\My Tallumo\\gone.mp3", true},
        {L"\\Storage Card9\\x.mp3", true},
    };
    for (const auto& [path, gone] : cases) {
        document.track = TrackInfo(path);
        EXPECT_EQ(document.check_storage(), gone) << std::string(path.begin(), path.end());
    }
}

TEST_F(Recordings, StartUpAddsTheLastRecordingThenScans) {
    put("My Documents/My Tallumo/a.mp3", tagged(L"A", L"A", L"R"), 10);
    put("cards/small/My Documents/My Tallumo/b.mp3", tagged(L"B", L"B", L"R"), 5);
    EXPECT_TRUE(os::reg_set_string(settings::key(), L"Path", L"\\My Documents\\My Tallumo\\a.mp3"));
    Document& document = make_document();
    Heard heard;
    document.load_secondary_things();
    EXPECT_EQ(paths(), std::vector<std::wstring>{L"\\My Documents\\My Tallumo\\a.mp3"});
    for (int tick = 0; tick < 200 && document.records.size() < 2; ++tick) {
        clock_.advance(1);
        platform::pump_messages();
    }
    EXPECT_EQ(paths(),
              (std::vector<std::wstring>{L"\\Storage Card2\\My Documents\\My Tallumo\\b.mp3",
                                         L"\\My Documents\\My Tallumo\\a.mp3"}));
    // The last recording, then the card's newer one in front of it.
    EXPECT_EQ(heard.codes(),
              (std::vector<std::pair<s32, s32>>{{DocumentEvent::recording_inserted, 0},
                                                {DocumentEvent::recording_inserted, 0}}));
}

}  // namespace
