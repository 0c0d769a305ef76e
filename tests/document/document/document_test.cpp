#include "document/document/document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/document/document_fixture.h"

namespace {

struct Heard {
    int listener;
    s32 code, index;
    bool operator==(const Heard& o) const {
        return listener == o.listener && code == o.code && index == o.index;
    }
};

class Listener : public DocumentListener {
  public:
    Listener(int id, std::vector<Heard>* heard) : id_(id), heard_(heard) {}
    void on_document_event(const DocumentEvent& event) override {
        heard_->push_back({id_, event.code, event.index});
        if (during)
            during();
    }
    std::function<void()> during;

  private:
    int id_;
    std::vector<Heard>* heard_;
};

using DocumentEvents = test::DocumentFixture;

TEST_F(DocumentEvents, ListenersHearEveryEventInTheOrderTheyWereMade) {
    Document& document = make_document();
    document.notify({DocumentEvent::recording_inserted, 4});  // nobody listens yet

    std::vector<Heard> heard;
    auto first = std::make_unique<Listener>(1, &heard);
    auto second = std::make_unique<Listener>(2, &heard);
    auto third = std::make_unique<Listener>(3, &heard);
    document.notify({DocumentEvent::recording_inserted, 4});
    document.notify({DocumentEvent::pause_changed, 0});
    EXPECT_EQ(heard, (std::vector<Heard>{{1, DocumentEvent::recording_inserted, 4},
                                         {2, DocumentEvent::recording_inserted, 4},
                                         {3, DocumentEvent::recording_inserted, 4},
                                         {1, DocumentEvent::pause_changed, 0},
                                         {2, DocumentEvent::pause_changed, 0},
                                         {3, DocumentEvent::pause_changed, 0}}));

    heard.clear();
    second.reset();
    document.notify({DocumentEvent::recording_renamed, 2});
    EXPECT_EQ(heard, (std::vector<Heard>{{1, DocumentEvent::recording_renamed, 2},
                                         {3, DocumentEvent::recording_renamed, 2}}));

    heard.clear();
    document_.reset();  // its stop still tells those that remain
    EXPECT_EQ(heard,
              (std::vector<Heard>{{1, DocumentEvent::stopped, 0}, {3, DocumentEvent::stopped, 0}}));
}

TEST_F(DocumentEvents, AListenerRemovedDuringAnEventIsNotCalledAgain) {
    Document& document = make_document();
    std::vector<Heard> heard;
    auto first = std::make_unique<Listener>(1, &heard);
    auto second = std::make_unique<Listener>(2, &heard);
    std::unique_ptr<Listener> late;
    first->during = [&] {
        second.reset();
        if (!late)
            late = std::make_unique<Listener>(3, &heard);
    };
    document.notify({DocumentEvent::list_reloaded, 0});
    EXPECT_EQ(heard, (std::vector<Heard>{{1, DocumentEvent::list_reloaded, 0}}));
    heard.clear();
    document.notify({DocumentEvent::list_reloaded, 0});
    EXPECT_EQ(heard, (std::vector<Heard>{{1, DocumentEvent::list_reloaded, 0},
                                         {3, DocumentEvent::list_reloaded, 0}}));
}

TEST_F(DocumentEvents, ANewDocumentIsIdle) {
    Document& document = make_document();
    EXPECT_EQ(Document::instance(), &document);
    EXPECT_EQ(document.record_session, nullptr);
    EXPECT_EQ(document.play_session, nullptr);
    EXPECT_EQ(document.recorder, nullptr);
    EXPECT_TRUE(document.records.empty());
    EXPECT_FALSE(document.paused || document.recording_call || document.started_for_call ||
                 document.in_call || document.speaker_on);
    EXPECT_EQ(document.track.format_text(), L"0kHz 0bit");
    EXPECT_TRUE(document.timer.is_active());
    document_.reset();
    EXPECT_EQ(Document::instance(), nullptr);
}

TEST_F(DocumentEvents, ASecondDocumentEndsTheProgram) {
    make_document();
    EXPECT_DEATH({ Document second; }, "Singleton is already instantiated");
}

TEST(TrackInfo, FormatText) {
    struct Case {
        s32 rate, bits, bitrate;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {44100, 16, 64000, L"44kHz 16bit 64kbps"},
        {22050, 16, 32000, L"22kHz 16bit 32kbps"},
        {22050, 16, 0, L"22kHz 16bit"},
        {8000, 8, 0, L"8kHz 8bit"},
        {999, 4, 999, L"0kHz 4bit 0kbps"},
    };
    for (const Case& c : cases) {
        TrackInfo track(L"\\x.mp3");
        track.rate = c.rate;
        track.bits = c.bits;
        track.bitrate = c.bitrate;
        EXPECT_EQ(track.format_text(), c.text);
        EXPECT_EQ(track.path, L"\\x.mp3");
    }
}

}  // namespace
