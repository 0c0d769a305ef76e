#include "audio/filters/boost_filter.h"

#include <algorithm>
#include <vector>

#include "platform/sound/pcm_sample.h"

namespace {

const s64 kUnity = 16384;  // 1.0 in Q14

s32 magnitude(s32 value) {
    return value < 0 ? -value : value;
}

// A zero crossing at i: the samples on either side of it differ in sign (or one
// of them is 0).
bool crosses(const s16* s, s32 i) {
    return s32(s[i - 1]) * s32(s[i]) <= 0;
}

// Louder samples than the peak that set their gain can leave the 16-bit range;
// they stay at full scale rather than wrap round to the other sign.
s16 clamp16(s64 value) {
    if (value > 32767)
        return 32767;
    if (value < -32768)
        return -32768;
    return s16(value);
}

void apply_gain(s16* s, s32 from, s32 to, s64 gain) {
    for (s32 i = from; i < to; ++i) s[i] = clamp16(gain * s[i] / kUnity);
}

// From old_gain at from to new_gain just before to, linearly.
void crossfade(s16* s, s32 from, s32 to, s64 old_gain, s64 new_gain) {
    const s64 length = to - from;
    if (length <= 0)
        return;
    for (s64 i = 0; i < length; ++i) {
        s16& x = s[from + i];
        x = clamp16((new_gain * i + old_gain * (length - i)) * x / (length * kUnity));
    }
}

// The smallest distance k (1 .. w) at which a sample louder than the one at p
// lies, looking back no further than first and forward no further than the end
// of n; w when none lies within w - 1. Whole blocks without a louder sample on
// either side are skipped at once.
s32 quieter_reach(const u16* magnitudes, s32 p, s32 first, s32 n, s32 w) {
    const u16 peak = magnitudes[p];
    const s32 back = p - first;   // distances that stay at or after first
    const s32 ahead = n - 1 - p;  // distances that stay before n
    const s32 block = 32;
    s32 k = 1;
    while (k < w) {
        const s32 stop = std::min(k + block, w);
        const s32 back_stop = std::min(stop, back + 1);
        const s32 ahead_stop = std::min(stop, ahead + 1);
        unsigned louder = 0;
        for (s32 j = k; j < back_stop; ++j) louder |= unsigned(magnitudes[p - j] > peak);
        for (s32 j = k; j < ahead_stop; ++j) louder |= unsigned(magnitudes[p + j] > peak);
        if (louder) {
            for (; k < stop; ++k) {
                if (k <= back && magnitudes[p - k] > peak)
                    return k;
                if (k <= ahead && magnitudes[p + k] > peak)
                    return k;
            }
        }
        k = stop;
    }
    return w;
}

void decode16(const u8* bytes, s32 count, s16* out) {
    for (s32 i = 0; i < count; ++i) out[i] = platform::read_sample16(bytes + 2 * i);
}

void encode16(const s16* samples, s32 count, u8* out) {
    for (s32 i = 0; i < count; ++i) platform::write_sample16(out + 2 * i, samples[i]);
}

}  // namespace

BoostFilter::BoostFilter() {
    set_level(1);
}

void BoostFilter::set_level(s32 boost) {
    Lock guard(lock());
    gain_ = boost > 1 ? boost : 1;
    x0_ = 750;
    y0_ = 750;
    x1_ = 2000;
    y2_ = 30000;
    const double f = std::min(1.0, gain_ * 0.5);
    y1_ = s32(y0_ + (x1_ - x0_) * f);
    x2_ = std::clamp(x1_ + (y2_ - y1_) / gain_, x1_, 30000);
}

s32 BoostFilter::level() const {
    Lock guard(lock());
    return gain_;
}

s64 BoostFilter::gain_for(s32 peak) const {
    Lock guard(lock());
    const s64 a = peak < 0 ? -s64(peak) : s64(peak);
    if (a == 0)
        return 0;
    s64 xl, yl, xh, yh;
    if (a < x0_) {
        xl = 0, yl = 0, xh = x0_, yh = y0_;
    } else if (a < x1_) {
        xl = x0_, yl = y0_, xh = x1_, yh = y1_;
    } else if (a < x2_) {
        xl = x1_, yl = y1_, xh = x2_, yh = y2_;
    } else {
        xl = x2_, yl = y2_, xh = 32768, yh = 32768;
    }
    const s64 level = (((a - xl) * yh + (xh - a) * yl) * kUnity) / (xh - xl);
    return level / a;
}

void BoostFilter::flush() {
    Lock guard(lock());
    release_held();
}

void BoostFilter::reset() {
    Lock guard(lock());
    held_ = AudioChunk();
    previous_peak_ = 0;
    last_gain_ = kUnity;
}

void BoostFilter::release_held() {
    if (held_.empty())
        return;
    const s32 n = s32(held_.data.size() / 2);
    std::vector<s16> samples(static_cast<size_t>(n));
    decode16(held_.data.bytes(), n, samples.data());
    apply_gain(samples.data(), 0, n, last_gain_);
    SharedBuffer bytes(u32(n) * 2);
    encode16(samples.data(), n, bytes.data());
    const AudioChunk out(bytes, held_.format());
    held_ = AudioChunk();
    push<AudioChunk>(this, out);
}

void BoostFilter::on_data(const AudioChunk& chunk) {
    Lock guard(lock());
    // A chunk without a rate has no 100 ms to look ahead by: it would be held
    // back for ever, so it passes like any other format the node does not boost.
    const bool boosted = gain_ > 1 && chunk.bits == 16 && chunk.channels == 1 && chunk.rate > 0;
    // Held-back samples are older than this chunk, so they go out before it
    // whenever they cannot be joined to it: when the boost was switched off, or
    // the format changed.
    if (!boosted || held_.format() != chunk.format())
        release_held();
    if (!boosted) {
        push<AudioChunk>(this, chunk);
        return;
    }

    const s32 kept = s32(held_.data.size() / 2);
    const s32 n = kept + s32(chunk.data.size() / 2);
    std::vector<s16> work(static_cast<size_t>(n));
    decode16(held_.data.bytes(), kept, work.data());
    decode16(chunk.data.bytes(), n - kept, work.data() + kept);

    const s32 done = process(work.data(), n, chunk.rate);

    SharedBuffer bytes(u32(n) * 2);
    encode16(work.data(), n, bytes.data());
    const AudioChunk out(SharedBuffer(bytes, 0, u32(done)), chunk.format());
    held_ = AudioChunk(SharedBuffer(bytes, u32(done), u32(n) * 2 - u32(done)), chunk.format());
    if (!out.empty())
        push<AudioChunk>(this, out);
}

void BoostFilter::get_data(AudioChunk& out, s32 max_frames) {
    Lock guard(lock());
    pull<AudioChunk>(this, out, max_frames);
}

s32 BoostFilter::process(s16* s, s32 n, s32 rate) {
    Lock guard(lock());
    if (n <= 0 || rate <= 0)
        return 0;
    const s32 w = rate / 10;  // 100 ms of look-ahead around a peak
    const s32 limit = n - w;  // the last w samples are look-ahead only
    if (limit <= 0)
        return 0;

    // Magnitudes of the samples as they came: only samples not yet settled are
    // ever looked at, and those are unchanged.
    magnitudes_.resize(static_cast<size_t>(n));
    u16* magnitudes = magnitudes_.data();
    for (s32 i = 0; i < n; ++i) magnitudes[i] = u16(magnitude(s[i]));

    s32 position = 0;  // samples already settled in this call
    s32 start = 0;     // start of the current stretch
    s32 best_length = 0, best_end = 0, best_peak = previous_peak_;

    for (;;) {
        // The next peak that dominates the 100 ms around it.
        bool found = false;
        s32 z = 0, p = 0, peak_magnitude = 0;
        while (start < limit && start + 1 < n) {
            z = start + 1;
            while (z < n && !crosses(s, z)) ++z;
            if (z >= n)
                break;
            // The stretch is start..z-1; only samples below limit may be its peak.
            const s32 last = std::min(z, limit);
            p = start;
            peak_magnitude = magnitude(s[start]);
            for (s32 i = start + 1; i < last; ++i) {
                const s32 m = magnitude(s[i]);
                if (m > peak_magnitude) {
                    peak_magnitude = m;
                    p = i;
                }
            }
            if (peak_magnitude == 0) {
                start = z;
                continue;
            }
            const s32 k = quieter_reach(magnitudes, p, position, n, w);
            if (k >= best_length) {
                best_length = k;
                best_end = z;
                best_peak = s[p];
            }
            if (k < w) {  // a louder sample lies within 100 ms
                start = z;
                continue;
            }
            found = true;
            break;
        }
        if (!found)
            break;

        // Gains: the stretch takes the gain of its peak; the samples between the
        // last settled one and the stretch fade over from the previous gain (from
        // silence after construction or reset, where the previous peak is 0).
        const s32 peak = s[p];
        const s64 new_gain = gain_for(peak);
        const s64 old_gain = gain_for(previous_peak_);
        const s32 end = z >= n - 1 ? n : z;
        const s32 previous_magnitude = magnitude(previous_peak_);
        if (previous_magnitude < peak_magnitude) {
            // Rising: the new gain from the last zero crossing before the signal
            // first grows louder than the previous peak.
            s32 c = start;
            for (s32 i = position + 1; i < start; ++i) {
                if (magnitude(s[i]) > previous_magnitude)
                    break;
                if (crosses(s, i))
                    c = i;
            }
            crossfade(s, position, c, old_gain, new_gain);
            apply_gain(s, c, end, new_gain);
        } else {
            // Falling: the old gain until the zero crossing nearest the
            // previous stretch that no louder sample separates from this one.
            s32 c = position;
            for (s32 j = start - 1; j > position; --j) {
                if (magnitude(s[j]) > peak_magnitude)
                    break;
                if (crosses(s, j))
                    c = j;
            }
            apply_gain(s, position, c, old_gain);
            crossfade(s, c, start, old_gain, new_gain);
            apply_gain(s, start, end, new_gain);
        }
        previous_peak_ = peak;
        last_gain_ = new_gain;
        position = end;
        start = end;
        if (end >= limit || position >= n)
            break;
    }

    if (position > 0)
        return position * 2;
    if (n > rate) {
        // More than a second without a dominant peak: hand on, unchanged, what
        // lies up to the end of the best candidate (or everything).
        last_gain_ = kUnity;
        if (best_end == 0)
            return n * 2;
        if (magnitude(previous_peak_) < magnitude(best_peak))
            previous_peak_ = best_peak;
        return best_end * 2;
    }
    return 0;
}
