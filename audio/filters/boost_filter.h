#pragma once

#include <vector>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"

// The automatic gain of the record chain. It raises middle levels by the chosen
// boost, leaves small levels alone and bends loud ones towards full scale, along
// a curve through (0, 0), (x0, y0), (x1, y1), (x2, y2) and (32768, 32768). The
// gain of a stretch of samples is set by its peak and changes only at zero
// crossings, with a linear crossfade between neighbouring stretches. To find a
// peak that dominates the 100 ms around it the node holds samples back between
// chunks (0.1 to 1.1 s of them), so whoever ends a recording calls flush() first.
//
// Only 16-bit mono with a rate is boosted; everything else, and everything at
// boost 1, goes through untouched. Results are clamped to the 16-bit range.
class BoostFilter : public Consumer<AudioChunk>, public Producer<AudioChunk> {
  public:
    BoostFilter();

    // The boost, 1, 2, 4 or 8 (anything below 2 is 1: pass-through). May be
    // changed while recording.
    void set_level(s32 boost);
    s32 level() const;

    // The Q14 gain (16384 is 1.0) that the curve gives a stretch whose peak is
    // peak; 0 for a peak of 0.
    s64 gain_for(s32 peak) const;

    // Pushes the held-back samples on with the last gain used, so that the end of
    // a recording is not lost.
    void flush();
    // Drops the held-back samples and forgets the last peak: the next chunk fades
    // in from silence up to its first dominant peak.
    void reset();

    void on_data(const AudioChunk& chunk) override;
    // Pulls from upstream and returns the chunk unchanged (the record chain is
    // pushed, never pulled).
    void get_data(AudioChunk& out, s32 max_frames) override;

    // The work on n samples at rate: applies the gains in place to every stretch
    // whose gain has settled and returns the bytes that may be handed on; the
    // rest waits for more samples.
    s32 process(s16* samples, s32 n, s32 rate);

  private:
    // The held-back samples with the last gain, pushed on ahead of anything newer.
    void release_held() REQUIRES(lock());

    s32 gain_ GUARDED_BY(lock()) = 1;
    s32 x0_ GUARDED_BY(lock()) = 0;
    s32 y0_ GUARDED_BY(lock()) = 0;
    s32 x1_ GUARDED_BY(lock()) = 0;
    s32 y1_ GUARDED_BY(lock()) = 0;
    s32 x2_ GUARDED_BY(lock()) = 0;
    s32 y2_ GUARDED_BY(lock()) = 0;
    AudioChunk held_ GUARDED_BY(lock());
    s32 previous_peak_ GUARDED_BY(lock()) = 0;
    // The Q14 gain of the last sample handed on.
    s64 last_gain_ GUARDED_BY(lock()) = 16384;
    // Scratch for process(), kept to spare an allocation per chunk.
    std::vector<u16> magnitudes_ GUARDED_BY(lock());
};
