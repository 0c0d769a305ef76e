#pragma once

#include "core/base/types.h"

// Microsoft ADPCM: 16-bit PCM in 4 bits a sample, in blocks that each begin
// with the predictor, the step size and the first two samples of every
// channel, so a block decodes on its own.

// One predictor's coefficients: first weighs the last sample, second the one
// before it, both in 1/256.
struct AdpcmCoefficients {
    s32 first;
    s32 second;
};

constexpr u32 adpcm_coefficient_count = 7;
// The standard's seven predictors.
extern const AdpcmCoefficients adpcm_coefficients[adpcm_coefficient_count];
// How the step size adapts to each nibble, in 1/256.
extern const s32 adpcm_adaptation[16];

// The largest block the encoder makes: 2048 bytes a channel, two channels.
constexpr s32 adpcm_max_block = 4096;

// Bytes of a block the encoder chooses for a rate: 256, 512, 1024 or 2048 per
// channel as the rate reaches 22050, 44100 and 96000.
s32 adpcm_block_size(s32 rate, s32 channels);
// Samples per channel in a block of block_align bytes: the two of the block
// header plus two per byte (mono) or one per byte (stereo) of the rest.
s32 adpcm_samples_per_block(s32 block_align, s32 channels);

// Codes one sample against the channel's state; the nibble (0..15). max_error
// grows to the largest difference between a decoded sample and its input.
s32 adpcm_encode_sample(s32 sample, s32& delta, s32& sample1, s32& sample2,
                        const AdpcmCoefficients& pair, s32& max_error);
// Codes one block of samples_per_block interleaved frames with one predictor
// for every channel; the end of the bytes written.
u8* adpcm_encode_block(s32 predictor, const s16* samples, s32 channels, s32 samples_per_block,
                       u8* out, s32& max_error);

// Decodes one nibble against the channel's state; the new sample is sample1.
void adpcm_decode_sample(s32 nibble, s32& delta, s32& sample1, s32& sample2,
                         const AdpcmCoefficients& pair);
// Decodes one block into samples_per_block interleaved frames of out. False,
// with nothing written, when a predictor index is 7 or more; a channel count
// other than 1 or 2 decodes nothing and is true.
[[nodiscard]] bool adpcm_decode_block(const u8* block, s16* out, s32 channels,
                                      s32 samples_per_block);
