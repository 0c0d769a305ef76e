#pragma once

#include "audio/graph/block_filter.h"

// Codes pushed 16-bit PCM, mono or stereo, into Microsoft ADPCM blocks of the
// size adpcm_block_size gives for the first chunk's rate, trying every
// predictor on each block and keeping the one that strays least from the
// input. A first chunk of any other format makes it drop all input.
class EncoderADPCM : public BlockFilter<AdpcmChunk> {
  public:
    ~EncoderADPCM() override = default;
    void encode_block(AdpcmChunk& out, const AudioChunk& block) override;
    void make_block(AudioChunk& out, const AudioChunk& first) override;
};
