#include "audio/mp3/encoder_mp3.h"

#include <lame/lame.h>

#include <cstring>

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/sound/pcm_sample.h"

namespace {

class LameLibrary : public LameCalls {
  public:
    lame_global_struct* create(s32 rate, s32 channels, s32 kbps) override {
        return create_mp3_encoder(rate, channels, kbps);
    }
    int frame_size(lame_global_struct* lame) override { return lame_get_framesize(lame); }
    int encode(lame_global_struct* lame, const s16* left, const s16* right, int samples, u8* out,
               int out_size) override {
        return lame_encode_buffer(lame, left, right, samples, out, out_size);
    }
    int flush(lame_global_struct* lame, u8* out, int out_size) override {
        return lame_encode_flush(lame, out, out_size);
    }
    void close(lame_global_struct* lame) override { lame_close(lame); }
};

bool is_mp3_rate(s32 rate) {
    for (s32 r : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
        if (rate == r)
            return true;
    }
    return false;
}

}  // namespace

LameCalls& LameCalls::library() {
    static LameLibrary lame;
    return lame;
}

lame_global_struct* create_mp3_encoder(s32 rate, s32 channels, s32 kbps) {
    lame_t lame = lame_init();
    if (!lame) {
        os::log() << "create_mp3_encoder lame_init failed\n";
        return nullptr;
    }
    lame_set_in_samplerate(lame, rate);
    // Left to itself LAME picks a lower output rate for low bit rates; a file
    // continued later must keep one rate throughout, the rate it was recorded at.
    // A rate that MP3 cannot carry is left to LAME to resample.
    if (is_mp3_rate(rate))
        lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_brate(lame, kbps);
    // LAME would open the stream with an empty frame that only lame_mp3_tags_fid
    // fills in afterwards; it is never called here, so the frame would stay a
    // frame of silence at the start of every recording and of every continuation.
    lame_set_bWriteVbrTag(lame, 0);
    int result = lame_init_params(lame);
    if (result < 0) {
        os::log() << "create_mp3_encoder lame_init_params=" << result << " rate=" << int(rate)
                  << " channels=" << int(channels) << " kbps=" << int(kbps) << "\n";
        lame_close(lame);
        return nullptr;
    }
    return lame;
}

EncoderMP3::EncoderMP3(s32 bit_rate, LameCalls* lame)
    : lame_(lame ? lame : &LameCalls::library()), bit_rate_(bit_rate) {}

EncoderMP3::~EncoderMP3() {
    finish();
}

void EncoderMP3::get_data(Mp3Chunk& out, s32 max_frames) {
    (void)max_frames;
    out = Mp3Chunk();
}

void EncoderMP3::finish() {
    Lock guard(lock());
    end_encoder();
}

void EncoderMP3::on_data(const AudioChunk& chunk) {
    Lock guard(lock());
    const u32 size = chunk.data.size();
    if (size == 0 || chunk.rate <= 0 || chunk.channels <= 0 || chunk.channels > 2)
        return;
    if (chunk.bits != 8 && chunk.bits != 16)
        return;

    if (chunk.channels != channels_ || chunk.rate != rate_ || chunk.bits != bits_) {
        end_encoder();
        channels_ = chunk.channels;
        rate_ = chunk.rate;
        bits_ = chunk.bits;
    }
    if (!encoder_) {
        fill_ = 0;
        encoder_ = lame_->create(rate_, channels_, bit_rate_ / 1000);
        if (!encoder_)
            return;
    }

    const int frame_samples = lame_->frame_size(encoder_);
    const int sample_bytes = (bits_ * channels_) / 8;
    if (frame_samples <= 0 || frame_samples > max_frame_samples || sample_bytes <= 0)
        return;
    const u32 frame_bytes = u32(sample_bytes * frame_samples);

    const u8* bytes = chunk.data.bytes();
    u32 consumed = 0;
    // A frame is coded only once bytes beyond it have come: a chunk that just
    // completes a frame leaves it gathered until the next chunk or the finish.
    while (frame_bytes - u32(fill_) < size - consumed) {
        const u32 missing = frame_bytes - u32(fill_);
        std::memcpy(frame_ + fill_, bytes + consumed, missing);
        consumed += missing;
        fill_ = 0;
        code_frame(frame_samples);
    }
    std::memcpy(frame_ + fill_, bytes + consumed, size - consumed);
    fill_ += s32(size - consumed);
}

void EncoderMP3::code_frame(int samples) {
    const u8* in = frame_;
    if (bits_ == 16) {
        for (int i = 0; i < samples; ++i) {
            left_[i] = platform::read_sample16(in);
            in += 2;
            if (channels_ == 2) {
                right_[i] = platform::read_sample16(in);
                in += 2;
            }
        }
    } else {
        for (int i = 0; i < samples; ++i) {
            left_[i] = s16((int(*in++) - 128) * 256);
            if (channels_ == 2)
                right_[i] = s16((int(*in++) - 128) * 256);
        }
    }
    if (channels_ == 1)
        std::memset(right_, 0, sizeof right_);
    push_output(lame_->encode(encoder_, left_, right_, samples, output_, output_size),
                "lame_encode_buffer");
}

void EncoderMP3::end_encoder() {
    if (!encoder_)
        return;
    const int sample_bytes = (bits_ * channels_) / 8;
    if (fill_ > 0 && sample_bytes > 0) {
        const int samples = fill_ / sample_bytes;
        if (samples > 0)
            code_frame(samples);
    }
    fill_ = 0;
    push_output(lame_->flush(encoder_, output_, output_size), "lame_encode_flush");
    lame_->close(encoder_);
    encoder_ = nullptr;
}

void EncoderMP3::push_output(int count, const char* call) {
    if (count < 0) {
        // Nothing usable was written: the frame is dropped.
        os::log() << "EncoderMP3::on_data " << call << "=" << count << "\n";
        return;
    }
    if (count > output_size)
        count = output_size;
    Mp3Chunk coded;
    if (count > 0)
        coded.data = SharedBuffer(u32(count), output_);
    coded.length = count;
    push<Mp3Chunk>(this, coded);
}
