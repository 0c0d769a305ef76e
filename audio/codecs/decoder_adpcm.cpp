#include "audio/codecs/decoder_adpcm.h"

#include <vector>

#include "audio/codecs/adpcm_codec.h"
#include "platform/sound/pcm_sample.h"

void DecoderADPCM::decode_block(AudioChunk& out, const AdpcmChunk& in) {
    out = AudioChunk();
    const s32 c = in.channels;
    // The chunk's numbers come from a file: a geometry that leaves no room for
    // the block headers, or of another sample size, is nothing to decode.
    if ((c != 1 && c != 2) || in.bits != 4 || in.block_align <= 7 * c)
        return;
    const s32 samples_per_block = (in.block_align - 7 * c) * 8 / (in.bits * c) + 2;
    const u32 blocks = in.data.size() / u32(in.block_align);
    const u32 block_bytes = u32(samples_per_block) * u32(c) * 2;
    if (blocks == 0)
        return;
    SharedBuffer pcm(blocks * block_bytes);
    pcm.fill(0);
    u8* to = pcm.data();
    std::vector<s16> samples(size_t(samples_per_block) * size_t(c));
    const u8* from = in.data.bytes();
    for (u32 b = 0; b < blocks; ++b, from += in.block_align, to += block_bytes) {
        // A block that fails stays silent; the next one decodes on its own.
        if (!adpcm_decode_block(from, samples.data(), c, samples_per_block))
            continue;
        for (size_t i = 0; i < samples.size(); ++i)
            platform::write_sample16(to + 2 * i, samples[i]);
    }
    out = AudioChunk(pcm, AudioFormat{c, 16, in.rate});
}

s32 DecoderADPCM::input_amount(s32 max_frames) {
    (void)max_frames;
    return 1;
}
