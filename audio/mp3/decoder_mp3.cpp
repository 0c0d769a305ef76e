#include "audio/mp3/decoder_mp3.h"

#include <mad.h>

#include <algorithm>
#include <new>

#include "audio/mp3/mp3_frame_header.h"
#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/sound/pcm_sample.h"

static_assert(mp3_decoder_guard == MAD_BUFFER_GUARD, "the reader pads frames for libmad's guard");

struct Mp3DecoderState {
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    // Subband gains, all 1.0; applied only while the equaliser is on, which
    // nothing turns on.
    mad_fixed_t gains[32];
    bool equaliser;
};

Mp3DecoderState* mp3_decoder_create() {
    Mp3DecoderState* state = new (std::nothrow) Mp3DecoderState();
    if (!state)
        return nullptr;
    mad_stream_init(&state->stream);
    mad_frame_init(&state->frame);
    mad_synth_init(&state->synth);
    std::fill(std::begin(state->gains), std::end(state->gains), MAD_F_ONE);
    state->equaliser = false;
    return state;
}

void mp3_decoder_destroy(Mp3DecoderState* state) {
    if (!state)
        return;
    mad_frame_finish(&state->frame);
    mad_stream_finish(&state->stream);
    delete state;
}

void mp3_convert_samples(const s32* samples, s32 count, u8* out, s32 stride, s64& error) {
    constexpr s64 low = -MAD_F_ONE;
    constexpr s64 high = MAD_F_ONE - 1;
    constexpr int shift = MAD_F_FRACBITS + 1 - 16;
    constexpr s64 mask = ~((s64(1) << shift) - 1);
    for (s32 i = 0; i < count; ++i) {
        s64 clipped = std::clamp<s64>(s64(samples[i]) + error, low, high);
        s64 quantised = clipped & mask;
        error = clipped - quantised;
        platform::write_sample16(out + s64(i) * stride, s16(quantised >> shift));
    }
}

namespace {

void apply_equaliser(Mp3DecoderState* state) {
    mad_frame& frame = state->frame;
    int channels = MAD_NCHANNELS(&frame.header);
    int slots = MAD_NSBSAMPLES(&frame.header);
    for (int ch = 0; ch < channels; ++ch) {
        for (int s = 0; s < slots; ++s) {
            for (int sb = 0; sb < 32; ++sb)
                frame.sbsample[ch][s][sb] = mad_f_mul(frame.sbsample[ch][s][sb], state->gains[sb]);
        }
    }
}

}  // namespace

s32 mp3_decoder_decode(Mp3DecoderState* state, const u8* input, s32 input_size, u8* output,
                       s32 output_capacity, s32& consumed, s32& produced, s32 bits,
                       bool half_rate) {
    consumed = produced = 0;
    if (!state || bits != 16 || input_size <= 0)
        return MP3_OTHER_ERROR;
    mad_stream_buffer(&state->stream, input, static_cast<unsigned long>(input_size));
    if (mad_frame_decode(&state->frame, &state->stream) != 0) {
        if (state->stream.error == MAD_ERROR_BUFLEN)
            return MP3_NEED_INPUT;
        return MAD_RECOVERABLE(state->stream.error) ? MP3_STREAM_ERROR : MP3_OTHER_ERROR;
    }
    if (half_rate)
        state->frame.options |= MAD_OPTION_HALFSAMPLERATE;
    else
        state->frame.options &= ~MAD_OPTION_HALFSAMPLERATE;
    if (state->equaliser)
        apply_equaliser(state);
    mad_synth_frame(&state->synth, &state->frame);
    const mad_pcm& pcm = state->synth.pcm;
    s64 bytes = s64(pcm.channels) * pcm.length * bits / 8;
    if (output_capacity < bytes)
        return MP3_OUTPUT_TOO_SMALL;
    s32 stride = s32(pcm.channels) * 2;
    for (int ch = 0; ch < pcm.channels; ++ch) {
        s64 error = 0;
        mp3_convert_samples(pcm.samples[ch], s32(pcm.length), output + ch * 2, stride, error);
    }
    produced = s32(bytes);
    consumed = s32(state->stream.next_frame - input);
    return MP3_DECODED;
}

DecoderMP3::DecoderMP3() : state_(mp3_decoder_create()) {
    if (!state_)
        os::log() << "DecoderMP3 mp3_decoder_create failed\n";
}

DecoderMP3::~DecoderMP3() {
    mp3_decoder_destroy(state_);
}

s32 DecoderMP3::input_amount(s32 max_frames) {
    (void)max_frames;
    return 1;
}

void DecoderMP3::reset() {
    Lock guard(this->lock());
    BlockDecoder<Mp3Chunk>::reset();
    mp3_decoder_destroy(state_);
    state_ = mp3_decoder_create();
    if (!state_)
        os::log() << "DecoderMP3::reset mp3_decoder_create failed\n";
}

void DecoderMP3::decode_block(AudioChunk& out, const Mp3Chunk& in) {
    out = AudioChunk();
    Mp3FrameInfo header;
    if (in.data.size() < 4 || !mp3_frame_header_parse(in.data.bytes(), header))
        return;
    AudioFormat format{header.channels, 16, header.rate};
    SharedBuffer samples{u32(header.channels * header.samples * 2)};
    s32 consumed = 0;
    s32 produced = 0;
    s32 result = mp3_decoder_decode(state_, in.data.bytes(), s32(in.data.size()), samples.data(),
                                    s32(samples.size()), consumed, produced, 16, false);
    // A warm-up frame only fills the state for the frames after it.
    if (result != MP3_DECODED || in.warm_up)
        return;
    out = AudioChunk(SharedBuffer(samples, 0, u32(produced)), format);
}
