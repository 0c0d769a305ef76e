#include "audio/filters/boost_filter.h"

#include <algorithm>
#include <vector>

#include "platform/sound/pcm_sample.h"

namespace {

const s64 kUnity = 16384;  // 1.0 in Q14

// The level curve, on the scale of 16-bit magnitudes. It runs from (0, 0)
// through (x0, y0), (x1, y1) and (x2, y2) to (kFullScale, kFullScale), straight
// between the corners.
//
// Up to kQuietLevel the curve is the diagonal (x0 = y0): hiss and breath keep a
// gain of 1 instead of being raised with the voice.
const s32 kQuietLevel = 750;
// Between the quiet and the middle levels the curve climbs at half the boost,
// but never faster than the diagonal: from boost 2 on it stays on the diagonal
// up to kMiddleLevel (x1), so that the boost sets in smoothly.
const s32 kMiddleLevel = 2000;
const double kBridgeSlopePerBoost = 0.5;
// The middle levels are raised at the boost's own slope until the output reaches
// kLoudLevel (y2), where they end (x2); loud levels above x2 are bent linearly
// towards full scale rather than clipped. x2 lies no further than kLoudLevel
// itself, so that the corner stays on or above the diagonal and no loud level
// comes out quieter than it went in.
const s32 kLoudLevel = 30000;
const s32 kFullScale = 32768;

// A peak dominates when no louder sample lies within 100 ms of it, a tenth of a
// second of samples on either side.
const s32 kLookAheadsPerSecond = 10;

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

// Distances looked at together by quieter_reach: most of the 100 ms around a
// candidate peak is quieter than it, and a block without a branch per distance is
// checked far faster than one distance at a time.
const s32 kReachBlock = 32;

// The smallest distance k (1 .. w) at which a sample louder than the one at p
// lies, looking back no further than first and forward no further than the end
// of n; w when none lies within w - 1. Whole blocks without a louder sample on
// either side are skipped at once.
s32 quieter_reach(const u16* magnitudes, s32 p, s32 first, s32 n, s32 w) {
    const u16 peak = magnitudes[p];
    const s32 back = p - first;   // distances that stay at or after first
    const s32 ahead = n - 1 - p;  // distances that stay before n
    s32 k = 1;
    while (k < w) {
        const s32 stop = std::min(k + kReachBlock, w);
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

// The samples of one call to process and how far the search may look.
struct Work {
    const s16* samples;
    const u16* magnitudes;  // of the samples as they came
    s32 n;
    s32 look_ahead;  // samples in 100 ms
    s32 limit;       // the first sample of the last 100 ms, which only look ahead
};

// The stretch of a dominant peak: it runs from the search's start to the zero
// crossing before end.
struct Stretch {
    s32 end = 0;
    s32 peak = 0;  // index of its first loudest sample before the limit
};

// The stretch that came nearest to dominating: the one whose peak had no louder
// sample for the longest distance (the later one of equals).
struct Candidate {
    s32 reach = 0;
    s32 end = 0;
    s32 peak = 0;  // the peak's sample value
};

// The first zero crossing after from; n when there is none.
s32 next_crossing(const s16* s, s32 from, s32 n) {
    s32 z = from + 1;
    while (z < n && !crosses(s, z)) ++z;
    return z;
}

// The index of the first loudest sample in from .. to - 1 (to > from).
s32 loudest(const u16* magnitudes, s32 from, s32 to) {
    s32 p = from;
    for (s32 i = from + 1; i < to; ++i)
        if (magnitudes[i] > magnitudes[p])
            p = i;
    return p;
}

// Walks the stretches between zero crossings from *start on to the first whose
// peak dominates the 100 ms around it, looking back no further than the settled
// samples (before position). Silent stretches, and those with a louder sample
// within 100 ms, are passed over; *start follows the walk, and best keeps the one
// that came nearest. False when no stretch can be judged yet: the walk reached
// the look-ahead, or the stretch has no crossing behind it.
bool find_dominant_peak(const Work& w, s32 position, s32* start, Stretch* found, Candidate* best) {
    while (*start < w.limit && *start + 1 < w.n) {
        const s32 end = next_crossing(w.samples, *start, w.n);
        if (end >= w.n)
            return false;
        // Only samples before the limit may be the peak: the others lack their
        // 100 ms ahead.
        const s32 peak = loudest(w.magnitudes, *start, std::min(end, w.limit));
        if (w.magnitudes[peak] == 0) {
            *start = end;
            continue;
        }
        const s32 reach = quieter_reach(w.magnitudes, peak, position, w.n, w.look_ahead);
        if (reach >= best->reach)
            *best = Candidate{reach, end, w.samples[peak]};
        if (reach < w.look_ahead) {  // a louder sample lies within 100 ms
            *start = end;
            continue;
        }
        *found = Stretch{end, peak};
        return true;
    }
    return false;
}

// Rising to a louder stretch at start: the new gain begins at the last zero
// crossing before the signal first grows louder than the previous peak, so that
// nothing louder than that peak is raised at the old gain; the samples before it
// fade over. The stretch itself when no crossing comes first.
s32 rising_edge(const s16* s, s32 position, s32 start, s32 previous_magnitude) {
    s32 edge = start;
    for (s32 i = position + 1; i < start; ++i) {
        if (magnitude(s[i]) > previous_magnitude)
            break;
        if (crosses(s, i))
            edge = i;
    }
    return edge;
}

// Falling to a quieter (or equal) stretch at start: the old gain holds until the
// zero crossing nearest the settled samples that no sample louder than the new
// peak separates from the stretch; from there to the stretch the gain fades down,
// so that nothing louder than the new peak is faded towards its higher gain.
s32 falling_edge(const s16* s, s32 position, s32 start, s32 peak_magnitude) {
    s32 edge = position;
    for (s32 j = start - 1; j > position; --j) {
        if (magnitude(s[j]) > peak_magnitude)
            break;
        if (crosses(s, j))
            edge = j;
    }
    return edge;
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
    x0_ = kQuietLevel;
    y0_ = kQuietLevel;
    x1_ = kMiddleLevel;
    y2_ = kLoudLevel;
    const double bridge_slope = std::min(1.0, gain_ * kBridgeSlopePerBoost);
    y1_ = s32(y0_ + (x1_ - x0_) * bridge_slope);
    // The middle levels rise at the slope gain_ from (x1, y1) until they reach y2.
    x2_ = std::clamp(x1_ + (y2_ - y1_) / gain_, x1_, kLoudLevel);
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
        xl = x2_, yl = y2_, xh = kFullScale, yh = kFullScale;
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
    const s32 look_ahead = rate / kLookAheadsPerSecond;
    const s32 limit = n - look_ahead;
    if (limit <= 0)
        return 0;

    // Magnitudes of the samples as they came: only samples not yet settled are
    // ever looked at, and those are unchanged.
    magnitudes_.resize(static_cast<size_t>(n));
    for (s32 i = 0; i < n; ++i) magnitudes_[size_t(i)] = u16(magnitude(s[i]));
    const Work work{s, magnitudes_.data(), n, look_ahead, limit};

    s32 position = 0;  // samples already settled in this call
    s32 start = 0;     // start of the stretch the search looks at
    Candidate best{0, 0, previous_peak_};
    Stretch stretch;
    while (find_dominant_peak(work, position, &start, &stretch, &best)) {
        // The stretch takes the gain of its peak; the samples between the last
        // settled one and the stretch fade over from the previous gain (from
        // silence after construction or reset, where the previous peak is 0).
        const s32 peak = s[stretch.peak];
        const s64 new_gain = gain_for(peak);
        const s64 old_gain = gain_for(previous_peak_);
        // A crossing on the last sample leaves nothing worth holding back.
        const s32 end = stretch.end >= n - 1 ? n : stretch.end;
        if (magnitude(previous_peak_) < magnitude(peak)) {
            const s32 edge = rising_edge(s, position, start, magnitude(previous_peak_));
            crossfade(s, position, edge, old_gain, new_gain);
            apply_gain(s, edge, end, new_gain);
        } else {
            const s32 edge = falling_edge(s, position, start, magnitude(peak));
            apply_gain(s, position, edge, old_gain);
            crossfade(s, edge, start, old_gain, new_gain);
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
    const s32 one_second = rate;
    if (n <= one_second)
        return 0;  // everything waits for a dominant peak
    // More than a second without a dominant peak: hand on, unchanged, what lies
    // up to the end of the best candidate (or everything). Its peak, when louder
    // than the last, is the one the next stretch fades from.
    last_gain_ = kUnity;
    if (best.end == 0)
        return n * 2;
    if (magnitude(previous_peak_) < magnitude(best.peak))
        previous_peak_ = best.peak;
    return best.end * 2;
}
