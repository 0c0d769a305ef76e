#include "audio/sessions/record_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/codecs/decoder_adpcm.h"
#include "audio/codecs/decoder_gsm.h"
#include "audio/codecs/encoder_adpcm.h"
#include "audio/codecs/encoder_gsm.h"
#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_writer_mp3.h"
#include "audio/sessions/format_names.h"
#include "audio/wav/file_reader_wav.h"
#include "audio/wav/file_writer_wav.h"
#include "tests/support/audio_nodes.h"
#include "tests/support/mp3_decode.h"
#include "tests/support/temp_device.h"

namespace {

TEST(RecordSession, OnlyTheFourRecordedFormatsMakeASession) {
    test::TempDevice device;
    struct Case {
        std::wstring name;
        bool made;
    };
    // clang-format off
    const Case cases[] = {{L"mp3", true},
                          {L"PCM", true},
                          {L"ADPCM", true},
                          {L"GSM", true},
                          {L"MP3", false},
                          {L"", false},
                          {L"Vorbis", false},
                          {L"MPC", false},
                          {L"pcm", false}};
    // clang-format on
    int n = 0;
    // Each its own file: a file being written is not opened a second time.
    auto path = [&n] { return L"\\My Documents\\x" + std::to_wstring(n++); };
    for (const Case& c : cases) {
        auto session = make_record_session(path(), c.name, 1, 16, 8000, 64000, false);
        EXPECT_EQ(session != nullptr, c.made) << std::string(c.name.begin(), c.name.end());
        if (session) {
            EXPECT_NE(session->head(), nullptr);
            EXPECT_NE(session->writer_status(), nullptr);
            EXPECT_TRUE(session->writer_status()->is_ok());
        }
    }
    // What each head is, and the writer it feeds.
    auto pcm = make_record_session(path(), format_names::PCM, 1, 16, 8000, 0, false);
    auto* writer = dynamic_cast<FileWriterPCM*>(pcm->head());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(static_cast<WriterStatus*>(writer), pcm->writer_status()) << "one object";

    auto mp3 = make_record_session(path(), format_names::mp3, 1, 16, 8000, 64000, false);
    auto* mp3_encoder = dynamic_cast<EncoderMP3*>(mp3->head());
    ASSERT_NE(mp3_encoder, nullptr);
    EXPECT_EQ(dynamic_cast<WriterStatus*>(mp3_encoder->consumer()), mp3->writer_status());
    EXPECT_NE(dynamic_cast<FileWriterMP3*>(mp3->writer_status()), nullptr);

    auto adpcm = make_record_session(path(), format_names::ADPCM, 1, 16, 8000, 0, false);
    auto* adpcm_encoder = dynamic_cast<EncoderADPCM*>(adpcm->head());
    ASSERT_NE(adpcm_encoder, nullptr);
    EXPECT_EQ(dynamic_cast<WriterStatus*>(adpcm_encoder->consumer()), adpcm->writer_status());

    auto gsm = make_record_session(path(), format_names::GSM, 1, 16, 8000, 0, false);
    auto* gsm_encoder = dynamic_cast<EncoderGSM*>(gsm->head());
    ASSERT_NE(gsm_encoder, nullptr);
    EXPECT_EQ(dynamic_cast<WriterStatus*>(gsm_encoder->consumer()), gsm->writer_status());
}

TEST(RecordSession, AFileThatCannotBeOpenedStillGivesASessionThatIsNotOk) {
    test::TempDevice device;
    for (const std::wstring* name : {&format_names::mp3, &format_names::PCM}) {
        auto session = make_record_session(L"\\No Such Folder\\x", *name, 1, 16, 8000, 64000, true);
        ASSERT_NE(session, nullptr);
        EXPECT_FALSE(session->writer_status()->is_ok());
    }
}

// Seconds of 16-bit mono 8000 Hz audio the file plays, decoded as playback
// decodes it, and the loudest sample.
struct Played {
    double seconds = 0;
    int peak = 0;
};

template <class R, class D, class C>
Played play_wav(const std::wstring& path) {
    R reader(path);
    EXPECT_TRUE(reader.is_open());
    D decoder;
    connect<C>(&reader, &decoder);
    Played out;
    size_t samples = 0;
    for (int i = 0; i < 100000; ++i) {
        AudioChunk chunk;
        decoder.get_data(chunk, 1000);
        if (chunk.empty())
            break;
        EXPECT_EQ(chunk.format(), (AudioFormat{1, 16, 8000}));
        for (s16 s : test::samples16(chunk)) out.peak = std::max(out.peak, std::abs(int(s)));
        samples += chunk.data.size() / 2;
    }
    connect<C>(&reader, nullptr);
    out.seconds = double(samples) / 8000;
    return out;
}

// PCM passes straight through: a decoder that hands on what it is given.
class PcmPass : public Consumer<AudioChunk>, public Producer<AudioChunk> {
  public:
    void get_data(AudioChunk& out, s32 max_frames) override {
        pull<AudioChunk>(this, out, max_frames);
    }
};

Played play(const std::wstring& format, const std::wstring& path, const std::string& host) {
    if (format == format_names::PCM)
        return play_wav<FileReaderPCM, PcmPass, AudioChunk>(path);
    if (format == format_names::ADPCM)
        return play_wav<FileReaderADPCM, DecoderADPCM, AdpcmChunk>(path);
    if (format == format_names::GSM)
        return play_wav<FileReaderGSM, DecoderGSM, GsmChunk>(path);
    test::DecodedMp3 mp3 = test::decode_mp3(test::read_host_file(host));
    Played out;
    out.seconds = double(mp3.left.size()) / 8000;
    for (s16 s : mp3.left) out.peak = std::max(out.peak, std::abs(int(s)));
    return out;
}

// A recording of 1 s, stopped with finish, then continued by 2 s more, whose
// session goes without finish: 3 s play back, for every recorded format.
TEST(RecordSession, ARecordingAndItsContinuationPlayBackTheirSeconds) {
    test::TempDevice device;
    const std::vector<s16> tone = test::sine(800, 12000, 500, 8000);
    for (const std::wstring* format :
         {&format_names::PCM, &format_names::ADPCM, &format_names::GSM, &format_names::mp3}) {
        const std::string name(format->begin(), format->end());
        SCOPED_TRACE(name);
        const std::wstring path = L"\\My Documents\\" + *format + L".rec";
        const std::string host = device.host("My Documents/" + name + ".rec");
        const int pieces[] = {10, 20};
        for (int part = 0; part < 2; ++part) {
            auto session = make_record_session(path, *format, 1, 16, 8000, 32000, part == 1);
            ASSERT_NE(session, nullptr);
            ASSERT_TRUE(session->writer_status()->is_ok());
            for (int i = 0; i < pieces[part]; ++i)
                session->head()->on_data(test::pcm16(tone, 8000));
            EXPECT_TRUE(session->writer_status()->is_ok());
            if (part == 0) {
                EXPECT_TRUE(session->finish());
            }
            EXPECT_GT(session->writer_status()->bytes_written(), 0);
        }
        Played played = play(*format, path, host);
        // MP3: each of the two parts adds the coder's delay and pads its last
        // frame (under a fifth of a second at 8000 Hz).
        const double slack = *format == format_names::mp3 ? 0.4 : 0.0;
        EXPECT_GE(played.seconds, 3.0);
        EXPECT_LE(played.seconds, 3.0 + slack);
        EXPECT_GT(played.peak, 8000) << "the tone, not silence";
    }
}

}  // namespace
