#pragma once

#include "audio/graph/audio_chunk.h"
#include "audio/graph/filter.h"

// Adds up the seconds of audio that pass it, for the elapsed-time display; hands
// every chunk on unchanged. The accessors take the node's lock.
class DurationCounter : public Filter<AudioChunk> {
  public:
    double seconds() const;
    void reset();

    void transform(AudioChunk& out, const AudioChunk& in) override;

  private:
    double seconds_ GUARDED_BY(lock()) = 0.0;
};
