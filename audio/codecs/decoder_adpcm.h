#pragma once

#include "audio/graph/block_decoder.h"

// Decodes Microsoft ADPCM blocks to 16-bit PCM, one block a request. It keeps
// nothing from one block to the next: each block carries its start values. A
// block with a bad predictor decodes to silence and the next one decodes as
// usual; a chunk whose geometry no block can have decodes to nothing.
class DecoderADPCM : public BlockDecoder<AdpcmChunk> {
  public:
    ~DecoderADPCM() override = default;
    void decode_block(AudioChunk& out, const AdpcmChunk& in) override;
    s32 input_amount(s32 max_frames) override;
};
