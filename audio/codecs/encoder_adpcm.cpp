#include "audio/codecs/encoder_adpcm.h"

#include <cstring>

#include "audio/codecs/adpcm_codec.h"
#include "platform/sound/pcm_sample.h"

void EncoderADPCM::make_block(AudioChunk& out, const AudioChunk& first) {
    if (first.bits != 16 || (first.channels != 1 && first.channels != 2)) {
        out = AudioChunk();
        return;
    }
    s32 samples =
        adpcm_samples_per_block(adpcm_block_size(first.rate, first.channels), first.channels);
    out = AudioChunk(SharedBuffer(u32(samples * first.channels * 2)), first.format());
}

void EncoderADPCM::encode_block(AdpcmChunk& out, const AudioChunk& block) {
    const s32 channels = block.channels;
    const s32 block_align = adpcm_block_size(block.rate, channels);
    const s32 samples_per_block = adpcm_samples_per_block(block_align, channels);
    // The block's bytes as samples, read without regard to their alignment.
    s16 samples[adpcm_max_block * 2];
    const s32 count = samples_per_block * channels;
    const u8* bytes = block.data.bytes();
    for (s32 i = 0; i < count; ++i) samples[i] = platform::read_sample16(bytes + 2 * i);

    // Two buffers take turns, so the best coding so far is never overwritten.
    u8 coded[2][adpcm_max_block];
    s32 best = -1;
    s32 best_error = 100000;
    for (s32 predictor = 0; predictor < s32(adpcm_coefficient_count); ++predictor) {
        s32 slot = best == 0 ? 1 : 0;
        s32 error = 0;
        adpcm_encode_block(predictor, samples, channels, samples_per_block, coded[slot], error);
        if (error < best_error) {
            best_error = error;
            best = slot;
        }
    }
    out = AdpcmChunk();
    if (best < 0)
        return;
    out.data = SharedBuffer(u32(block_align), coded[best]);
    out.channels = channels;
    out.bits = 4;
    out.rate = block.rate;
    out.block_align = block_align;
}
