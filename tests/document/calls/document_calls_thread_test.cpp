#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/paths/path_text.h"
#include "document/phone/phone_state.h"
#include "platform/messages/message_queue.h"
#include "tests/document/control/record_fixture.h"
#include "tests/support/test_phone.h"
#include "tests/support/vcards.h"

namespace {

struct QuitCount : os::ProgramExit {
    void quit() override { ++count; }
    int count = 0;
};

// The Document with its call monitor running on the message loop, the manual
// clock and the simulated phone.
class DocumentCalls : public test::RecordFixture {
  protected:
    Document& start(bool auto_record, bool speaker) {
        Document& document = make();
        document.auto_record = auto_record;
        document.speaker = speaker;
        document.program_exit = &quit_;
        return document;
    }
    // Moves the clock on in steps of 100 ms; the timers of the Document and
    // its monitor run as the loop would run them.
    void step(unsigned ms = 100) {
        for (unsigned done = 0; done < ms; done += 100) {
            clock_.advance(100);
            sound_->follow_clock();
            ASSERT_TRUE(settled());
            platform::pump_messages();
        }
    }

    test::TestPhone<> phone_;
    QuitCount quit_;
};

TEST_F(DocumentCalls, AnAutomaticRecordingFollowsTheCallWithTheSpeaker) {
    Document& document = start(true, true);
    phone_.phone.incoming(L"+49 30 1234", L"Anna");
    ASSERT_TRUE(phone_.phone.answer());
    step();
    ASSERT_TRUE(document.record_session);
    EXPECT_TRUE(document.recording_call);
    const std::wstring path = document.track.path;
    EXPECT_EQ(os::folder_part(path), L"\\My Documents\\My Tallumo\\Incoming\\");
    EXPECT_EQ(os::file_name(path).find(L"Anna "), 0u);
    EXPECT_TRUE(is_speaker_on());
    step(500);
    ASSERT_TRUE(phone_.phone.hang_up());
    step();
    EXPECT_FALSE(document.record_session);
    EXPECT_FALSE(is_speaker_on());
    EXPECT_TRUE(file_exists(path));
    EXPECT_GT(file_bytes(path).size(), 1000u);
    EXPECT_EQ(quit_.count, 0);  // not started for the call
}

TEST_F(DocumentCalls, ACallFromAContactIsNamedAfterTheContact) {
    const struct {
        const char* what;
        std::string contact;    // its FN
        std::string number;     // its TEL, and the call's
        const wchar_t* prefix;  // of the recording's file name
    } cases[] = {
        {"a plain name", "Anna Berg", "+49 30 1234", L"Anna Berg "},
        // The name leaves no folder and names none: separators become blanks.
        {"a name that climbs out", "../x", "555 0001", L"   x "},
        {"a name with folders", "a/../../b\\\\c", "555 0002", L"a .. .. b c "},
        {"a name over two lines", "Ann\\nB", "555 0003", L"Ann B "},
    };
    for (const auto& c : cases)
        test::write_contact(device_, c.number + ".vcf", test::vcard(c.contact, c.number));
    Document& document = start(true, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        phone_.phone.incoming(platform::from_utf8(c.number), L"");
        ASSERT_TRUE(phone_.phone.answer());
        step();
        ASSERT_TRUE(document.record_session);
        const std::wstring path = document.track.path;
        EXPECT_EQ(os::folder_part(path), L"\\My Documents\\My Tallumo\\Incoming\\");
        EXPECT_EQ(os::file_name(path).find(c.prefix), 0u) << platform::to_utf8(path);
        ASSERT_TRUE(phone_.phone.hang_up());
        step();
        EXPECT_FALSE(document.record_session);
        EXPECT_TRUE(file_exists(path));
    }
}

TEST_F(DocumentCalls, TheTalkingBitEndsTheRecordingAndANewCallStartsAnother) {
    Document& document = start(true, false);
    const std::uint32_t id = phone_.phone.dial(L"555", L"Bob");
    ASSERT_TRUE(phone_.phone.answer());
    step();
    ASSERT_TRUE(document.record_session);
    const std::wstring first = document.track.path;
    EXPECT_EQ(os::folder_part(first), L"\\My Documents\\My Tallumo\\Outgoing\\");
    ASSERT_TRUE(phone_.phone.set_state(id, platform::CallState::held));
    step();
    EXPECT_FALSE(document.record_session);
    clock_.advance(60000);  // a file name of another minute
    ASSERT_TRUE(phone_.phone.set_state(id, platform::CallState::talking));
    step();
    ASSERT_TRUE(document.record_session);
    EXPECT_NE(document.track.path, first);
    EXPECT_TRUE(document.recording_call);
}

TEST_F(DocumentCalls, AProgramStartedForTheCallQuitsWhenItEnds) {
    const struct {
        const char* name;
        bool answered_before_command;  // else the command finds no call yet
        bool user_stops;
        int quits;
        bool over_at_once = false;  // the call ends before the monitor looks
        bool on_the_line = true;    // else the call was over before the command
    } rows[] = {
        {"recorded", true, false, 1},
        // Its recording never started: nothing keeps it resident.
        {"not recorded", false, false, 1},
        // The user ended the recording: the program is the user's now.
        {"stopped by the user", true, true, 0},
        {"over before the monitor looked", true, false, 1, true},
        // Nothing will ever be seen of it: the program ends at once.
        {"over before the command", false, false, 1, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        quit_.count = 0;
        Document& document = start(false, false);
        document.started_for_call = true;
        if (row.on_the_line)
            phone_.phone.incoming(L"+1", L"Ann");
        if (row.answered_before_command) {
            ASSERT_TRUE(phone_.phone.answer());
        }
        document.on_command(L"call");
        EXPECT_EQ(static_cast<bool>(document.record_session), row.answered_before_command);
        // A call still ringing may yet be answered: nothing ends before its end.
        EXPECT_EQ(quit_.count, row.on_the_line ? 0 : 1);
        if (row.on_the_line && !row.answered_before_command) {
            ASSERT_TRUE(phone_.phone.answer());
        }
        if (!row.over_at_once)
            step();
        if (row.user_stops)
            document.stop();
        if (row.on_the_line) {
            ASSERT_TRUE(phone_.phone.hang_up());
        }
        step();
        EXPECT_FALSE(document.record_session);
        EXPECT_EQ(quit_.count, row.quits);
        document_.reset();
    }
}

TEST_F(DocumentCalls, CommandsRecordPauseAndResume) {
    Document& document = start(false, true);
    for (const wchar_t* ignored : {L"Record", L"", L"CALL", L"recor"}) {
        document.on_command(ignored);
        EXPECT_FALSE(document.record_session) << platform::to_utf8(ignored);
    }
    document.on_command(L"record");
    ASSERT_TRUE(document.record_session);
    EXPECT_FALSE(document.recording_call);
    EXPECT_FALSE(document.paused);
    document.on_command(L"record");
    EXPECT_TRUE(document.paused);
    document.on_command(L"record now");  // the prefix counts
    EXPECT_FALSE(document.paused);
    EXPECT_TRUE(document.record_session);
    document.stop();

    phone_.phone.incoming(L"+1", L"Ann");
    ASSERT_TRUE(phone_.phone.answer());
    document.on_command(L"callx");
    ASSERT_TRUE(document.record_session);
    EXPECT_TRUE(document.recording_call);
    EXPECT_EQ(document.track.artist, L"Ann");
    EXPECT_TRUE(is_speaker_on());
}

}  // namespace
