#include "audio/codecs/adpcm_codec.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/sound/pcm_sample.h"

const AdpcmCoefficients adpcm_coefficients[adpcm_coefficient_count] = {
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232},
};

const s32 adpcm_adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                  768, 614, 512, 409, 307, 230, 230, 230};

namespace {

// The step size never falls below 16. Nor does it grow past what the next
// adaptation can multiply without overflow: a corrupt block can ask it to
// treble on every sample, while a block from an encoder never comes near.
constexpr s32 min_delta = 16;
constexpr s32 max_delta = INT_MAX / 768;

s32 adapt(s32 nibble, s32 delta) {
    s32 next = (adpcm_adaptation[nibble] * delta) >> 8;
    return std::clamp(next, min_delta, max_delta);
}

s32 clamp16(s32 value) {
    return std::clamp<s32>(value, -32768, 32767);
}

s32 read16(const u8* p) {
    return platform::read_sample16(p);
}

void write16(u8* p, s32 value) {
    platform::write_sample16(p, s16(value));
}

}  // namespace

s32 adpcm_block_size(s32 rate, s32 channels) {
    s32 per_channel = rate < 22050 ? 256 : rate < 44100 ? 512 : rate < 96000 ? 1024 : 2048;
    return per_channel * channels;
}

s32 adpcm_samples_per_block(s32 block_align, s32 channels) {
    return (block_align - 7 * channels) * 8 / (4 * channels) + 2;
}

s32 adpcm_encode_sample(s32 sample, s32& delta, s32& sample1, s32& sample2,
                        const AdpcmCoefficients& pair, s32& max_error) {
    s32 prediction = (sample1 * pair.first + sample2 * pair.second) >> 8;
    s32 code = std::clamp((sample - prediction) / delta, -8, 7);
    s32 decoded = clamp16(prediction + delta * code);
    max_error = std::max(max_error, std::abs(decoded - sample));
    s32 nibble = code < 0 ? code + 16 : code;
    delta = (adpcm_adaptation[nibble] * delta) >> 8;
    sample2 = sample1;
    sample1 = decoded;
    if (delta < min_delta)
        delta = min_delta;
    return nibble;
}

u8* adpcm_encode_block(s32 predictor, const s16* samples, s32 channels, s32 samples_per_block,
                       u8* out, s32& max_error) {
    const AdpcmCoefficients& pair = adpcm_coefficients[predictor];
    max_error = 0;
    s32 delta[2] = {min_delta, min_delta};
    s32 sample1[2] = {0, 0};
    s32 sample2[2] = {0, 0};
    u8* p = out;
    for (s32 c = 0; c < channels; ++c) *p++ = u8(predictor);
    for (s32 c = 0; c < channels; ++c, p += 2) write16(p, min_delta);
    // The block stores its second frame before its first.
    for (s32 c = 0; c < channels; ++c, p += 2) {
        sample1[c] = samples[channels + c];
        write16(p, sample1[c]);
    }
    for (s32 c = 0; c < channels; ++c, p += 2) {
        sample2[c] = samples[c];
        write16(p, sample2[c]);
    }
    const s16* in = samples + 2 * channels;
    const s32 rest = (samples_per_block - 2) * channels;
    // Two nibbles a byte, the earlier sample high: in stereo the left one.
    for (s32 i = 0; i + 1 < rest; i += 2) {
        s32 a = i % channels, b = (i + 1) % channels;
        s32 high = adpcm_encode_sample(in[i], delta[a], sample1[a], sample2[a], pair, max_error);
        s32 low = adpcm_encode_sample(in[i + 1], delta[b], sample1[b], sample2[b], pair, max_error);
        *p++ = u8(high << 4 | low);
    }
    return p;
}

void adpcm_decode_sample(s32 nibble, s32& delta, s32& sample1, s32& sample2,
                         const AdpcmCoefficients& pair) {
    s32 prediction = (sample1 * pair.first + sample2 * pair.second) >> 8;
    s32 value = (nibble & 8) ? nibble - 16 : nibble;
    s32 decoded = clamp16(prediction + delta * value);
    sample2 = sample1;
    sample1 = decoded;
    delta = adapt(nibble, delta);
}

bool adpcm_decode_block(const u8* block, s16* out, s32 channels, s32 samples_per_block) {
    if (channels != 1 && channels != 2)
        return true;
    for (s32 c = 0; c < channels; ++c)
        if (block[c] >= adpcm_coefficient_count)
            return false;
    const u8* p = block;
    const AdpcmCoefficients* pair[2];
    s32 delta[2], sample1[2], sample2[2];
    for (s32 c = 0; c < channels; ++c) pair[c] = &adpcm_coefficients[*p++];
    // The header's step size is a signed 16-bit value like the samples; a
    // corrupt one is brought into range by the first adaptation.
    for (s32 c = 0; c < channels; ++c, p += 2) delta[c] = read16(p);
    for (s32 c = 0; c < channels; ++c, p += 2) sample1[c] = read16(p);
    for (s32 c = 0; c < channels; ++c, p += 2) sample2[c] = read16(p);
    for (s32 c = 0; c < channels; ++c) {
        out[c] = s16(sample2[c]);
        out[channels + c] = s16(sample1[c]);
    }
    s16* o = out + 2 * channels;
    const s32 rest = (samples_per_block - 2) * channels;
    for (s32 i = 0; i + 1 < rest; i += 2, ++p) {
        s32 a = i % channels, b = (i + 1) % channels;
        adpcm_decode_sample(*p >> 4, delta[a], sample1[a], sample2[a], *pair[a]);
        o[i] = s16(sample1[a]);
        adpcm_decode_sample(*p & 15, delta[b], sample1[b], sample2[b], *pair[b]);
        o[i + 1] = s16(sample1[b]);
    }
    return true;
}
