#include "audio/codecs/encoder_gsm.h"

#include <gsm.h>

#include "platform/sound/pcm_sample.h"

EncoderGSM::EncoderGSM() : state_(make_wav49_gsm_state("EncoderGSM")) {}

EncoderGSM::~EncoderGSM() = default;

void EncoderGSM::make_block(AudioChunk& out, const AudioChunk& first) {
    if (!state_ || first.format() != AudioFormat{1, 16, 8000}) {
        out = AudioChunk();
        return;
    }
    out = AudioChunk(SharedBuffer(gsm_block_samples * 2), first.format());
}

void EncoderGSM::encode_block(GsmChunk& out, const AudioChunk& block) {
    gsm_signal samples[gsm_block_samples];
    const u8* bytes = block.data.bytes();
    for (unsigned i = 0; i < gsm_block_samples; ++i)
        samples[i] = platform::read_sample16(bytes + 2 * i);
    SharedBuffer coded(gsm_block_bytes);
    coded.fill(0);
    // WAV49: the first frame fills bytes 0-32 but for the last half byte, which
    // the second frame, written from byte 32, shares. The calls come in pairs so
    // that the state's frame alternation stays in step.
    gsm_encode(state_.get(), samples, coded.data());
    gsm_encode(state_.get(), samples + 160, coded.data() + 32);
    out.data = coded;
}
