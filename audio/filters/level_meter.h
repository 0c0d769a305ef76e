#pragma once

#include "audio/graph/audio_chunk.h"
#include "audio/graph/filter.h"

// Measures the peak of channel 0 in every chunk for the level display, and how
// long the input has stayed below the voice-activation threshold. Hands every
// chunk on unchanged. The accessors are for the GUI thread: each takes the
// node's lock.
class LevelMeter : public Filter<AudioChunk> {
  public:
    // silence_limit: seconds below the threshold after which is_silent() holds.
    explicit LevelMeter(double silence_limit);

    // The peak of the last chunk with samples, 0.0 to 1.0 of full scale. The
    // meter measures channel 0; every channel reads that measure.
    double level(int channel = 0) const;

    // The voice-activation threshold as a fraction of full scale; 0.0 or less
    // switches the silence time off.
    double threshold() const;
    void set_threshold(double threshold);

    // Whether the input has stayed below the threshold for longer than the limit.
    bool is_silent() const;

    void transform(AudioChunk& out, const AudioChunk& in) override;

  private:
    double peak_ GUARDED_BY(lock()) = 0.0;
    double threshold_ GUARDED_BY(lock()) = 0.0;
    double silence_time_ GUARDED_BY(lock());
    const double silence_limit_;
};
