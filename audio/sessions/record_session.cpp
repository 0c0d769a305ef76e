#include "audio/sessions/record_session.h"

#include "audio/codecs/encoder_adpcm.h"
#include "audio/codecs/encoder_gsm.h"
#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_writer_mp3.h"
#include "audio/sessions/format_names.h"
#include "audio/wav/file_writer_wav.h"

namespace {

// PCM needs no encoder: the writer is the head.
class PcmRecordSession : public RecordSession {
  public:
    PcmRecordSession(const std::wstring& path, bool append) : writer_(path, append) {}

    Consumer<AudioChunk>* head() override { return &writer_; }
    WriterStatus* writer_status() override { return &writer_; }
    bool finish() override { return writer_.finish(); }

  private:
    FileWriterPCM writer_;
};

// MP3 codes the samples it gathered into its last frames; the block coders
// code only whole blocks.
inline void finish_encoder(EncoderMP3& encoder) {
    encoder.finish();
}
template <class C>
void finish_encoder(BlockFilter<C>& encoder) {
    (void)encoder;
}

// An encoder E of coded chunks C feeding a writer W. The encoder is declared
// after the writer, so it goes first.
template <class E, class W, class C>
class EncoderRecordSession : public RecordSession {
  public:
    template <class... EncoderArgs>
    EncoderRecordSession(const std::wstring& path, bool append, EncoderArgs... args)
        : writer_(path, append), encoder_(args...) {
        connect<C>(&encoder_, &writer_);
    }

    Consumer<AudioChunk>* head() override { return &encoder_; }
    WriterStatus* writer_status() override { return &writer_; }
    bool finish() override {
        finish_encoder(encoder_);
        return writer_.finish();
    }

  private:
    W writer_;
    E encoder_;
};

}  // namespace

std::unique_ptr<RecordSession> make_record_session(const std::wstring& path,
                                                   const std::wstring& format, s32 channels,
                                                   s32 bits, s32 rate, s32 bit_rate, bool append) {
    (void)channels;
    (void)bits;
    (void)rate;
    if (format == format_names::PCM)
        return std::make_unique<PcmRecordSession>(path, append);
    if (format == format_names::mp3)
        return std::make_unique<EncoderRecordSession<EncoderMP3, FileWriterMP3, Mp3Chunk>>(
            path, append, bit_rate);
    if (format == format_names::ADPCM)
        return std::make_unique<EncoderRecordSession<EncoderADPCM, FileWriterADPCM, AdpcmChunk>>(
            path, append);
    if (format == format_names::GSM)
        return std::make_unique<EncoderRecordSession<EncoderGSM, FileWriterGSM, GsmChunk>>(path,
                                                                                           append);
    return nullptr;
}
