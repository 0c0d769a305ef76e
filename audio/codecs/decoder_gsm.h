#pragma once

#include "audio/codecs/gsm_state.h"
#include "audio/graph/block_decoder.h"

// Decodes 65-byte GSM 6.10 blocks to 16-bit mono 8000 Hz PCM through libgsm.
// Without a coder state from the library it decodes nothing.
class DecoderGSM : public BlockDecoder<GsmChunk> {
  public:
    DecoderGSM();
    ~DecoderGSM() override;
    void decode_block(AudioChunk& out, const GsmChunk& in) override;
    // Whole blocks of 320 samples for max_frames, two frames of 160 a block:
    // one request can give up to twice the samples asked for.
    s32 input_amount(s32 max_frames) override;

  private:
    // Used only by decode_block, which runs under the node's lock.
    GsmState state_;
};
