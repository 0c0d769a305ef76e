#include "audio/codecs/decoder_gsm.h"

#include <gsm.h>

#include <algorithm>

#include "platform/sound/pcm_sample.h"

DecoderGSM::DecoderGSM() : state_(make_wav49_gsm_state("DecoderGSM")) {}

DecoderGSM::~DecoderGSM() = default;

void DecoderGSM::decode_block(AudioChunk& out, const GsmChunk& in) {
    out = AudioChunk();
    const u32 blocks = in.data.size() / gsm_block_bytes;
    if (!state_ || blocks == 0)
        return;
    SharedBuffer pcm(blocks * gsm_block_samples * 2);
    pcm.fill(0);
    u8* to = pcm.data();
    // libgsm reads through a pointer to non-const bytes; it does not write them.
    gsm_byte block[gsm_block_bytes];
    gsm_signal samples[gsm_block_samples];
    for (u32 b = 0; b < blocks; ++b, to += gsm_block_samples * 2) {
        const u8* from = in.data.bytes() + b * gsm_block_bytes;
        std::copy(from, from + gsm_block_bytes, block);
        // The second frame starts at byte 33; the state keeps the half byte
        // of byte 32 that the first frame left. What gsm_decode reports of a
        // frame is not looked at: a bad frame still gives samples.
        gsm_decode(state_.get(), block, samples);
        gsm_decode(state_.get(), block + 33, samples + 160);
        for (unsigned i = 0; i < gsm_block_samples; ++i)
            platform::write_sample16(to + 2 * i, samples[i]);
    }
    out = AudioChunk(pcm, AudioFormat{1, 16, 8000});
}

s32 DecoderGSM::input_amount(s32 max_frames) {
    return s32((s64(max_frames) + 159) / 160);
}
