#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/graph/block_decoder.h"
#include "audio/sessions/play_sessions.h"
#include "tests/support/audio_nodes.h"

namespace {

// A reader whose unit is a quarter of a second (4 units a second), 40 units
// long, handing out four 16-bit mono samples per chunk, each its unit number.
template <class T>
class FakeReader : public Producer<T>, public FileReader {
  public:
    explicit FakeReader(bool open = true) : open_(open) {}
    ~FakeReader() override { *destroyed = true; }

    void get_data(T& out, s32 max_frames) override {
        (void)max_frames;
        if (position_ >= 40) {
            out = T();
            return;
        }
        s16 samples[4];
        for (s16& sample : samples) sample = s16(position_++);
        out.data = SharedBuffer(sizeof samples, samples);
    }
    bool is_open() override { return open_; }
    bool is_eof() override { return position_ >= 40; }
    s32 channels() override { return 1; }
    s32 bits() override { return 16; }
    s32 rate() override { return 8000; }
    s32 bitrate() override { return 128000; }
    s32 seconds_to_position(double seconds) override { return s32(seconds * 4); }
    double position_to_seconds(s32 position) override { return position / 4.0; }
    s32 length() override { return 40; }
    s32 position() override { return position_; }
    void seek(s32 position) override { position_ = position; }
    bool pump(s32 amount) override {
        (void)amount;
        return false;
    }

    std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);

  private:
    bool open_;
    s32 position_ = 0;
};

struct PcmOf16 {
    SharedBuffer data;
    bool empty() const { return data.size() == 0; }
};

// Turns each coded chunk into the same samples, mono 8000 Hz.
class FakeDecoder : public BlockDecoder<PcmOf16> {
  public:
    void decode_block(AudioChunk& out, const PcmOf16& in) override {
        out = AudioChunk(in.data, AudioFormat{1, 16, 8000});
    }
    s32 input_amount(s32) override { return 1; }
};

TEST(FileReader, SecondsHelpersUseTheReadersOwnUnit) {
    FakeReader<AudioChunk> reader;
    EXPECT_DOUBLE_EQ(reader.length_seconds(), 10.0);
    reader.seek_seconds(2.5);
    EXPECT_EQ(reader.position(), 10);
    EXPECT_DOUBLE_EQ(reader.position_seconds(), 2.5);
}

TEST(PlaySession, ReaderSessionHandsOutTheReaderItself) {
    auto reader = std::make_unique<FakeReader<AudioChunk>>();
    FakeReader<AudioChunk>* raw = reader.get();
    std::shared_ptr<bool> destroyed = raw->destroyed;
    {
        ReaderPlaySession<FakeReader<AudioChunk>> session(L"PCM", std::move(reader));
        EXPECT_EQ(session.producer(), static_cast<Producer<AudioChunk>*>(raw));
        EXPECT_EQ(session.reader(), static_cast<FileReader*>(raw));
        EXPECT_EQ(session.format_name(), L"PCM");
        session.rewind();  // nothing to do
    }
    EXPECT_TRUE(*destroyed);
}

TEST(PlaySession, DecoderSessionLinksReaderToDecoderAndRewindDropsPending) {
    auto reader = std::make_unique<FakeReader<PcmOf16>>();
    FakeReader<PcmOf16>* raw = reader.get();
    DecoderPlaySession<FakeReader<PcmOf16>, FakeDecoder> session(L"GSM", std::move(reader));
    EXPECT_EQ(session.decoder().producer(), raw);
    EXPECT_EQ(session.producer(), &session.decoder());

    AudioChunk out;
    session.producer()->get_data(out, 1);
    EXPECT_EQ(test::samples16(out), std::vector<s16>{0});  // 1, 2 and 3 are pending

    // A seek as the player screen does it: what was decoded before the jump is gone.
    session.rewind();
    session.reader()->seek(20);
    session.producer()->get_data(out, 1);
    EXPECT_EQ(test::samples16(out), std::vector<s16>{20});
}

}  // namespace
