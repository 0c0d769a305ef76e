#pragma once

#include "audio/codecs/gsm_state.h"
#include "audio/graph/block_filter.h"

// Codes pushed 16-bit mono 8000 Hz PCM into 65-byte GSM 6.10 blocks of 320
// samples through libgsm. A first chunk of any other format, or a library that
// gives no coder state, makes it drop all input.
class EncoderGSM : public BlockFilter<GsmChunk> {
  public:
    EncoderGSM();
    ~EncoderGSM() override;
    void encode_block(GsmChunk& out, const AudioChunk& block) override;
    void make_block(AudioChunk& out, const AudioChunk& first) override;

  private:
    // Used only by encode_block, which runs under the node's lock; its history
    // and frame alternation carry over from block to block.
    GsmState state_;
};
