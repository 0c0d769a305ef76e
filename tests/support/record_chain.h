#pragma once

#include <string>
#include <vector>

#include "audio/devices/active_buffer.h"
#include "audio/filters/boost_filter.h"
#include "audio/filters/duration_counter.h"
#include "audio/filters/level_meter.h"
#include "audio/graph/filter.h"
#include "audio/mp3/encoder_mp3.h"
#include "audio/mp3/file_writer_mp3.h"

namespace test {

// Counts the bytes that pass, so that a test knows when its microphone's file
// has gone through.
class Tap : public Filter<AudioChunk> {
  public:
    void transform(AudioChunk& out, const AudioChunk& in) override;
    u64 bytes();

  private:
    u64 bytes_ = 0;
};

// The record chain as the document links it, from a tap on the microphone's
// output to the MP3 file: tap, gain boost, level meter, duration counter,
// ActiveBuffer, MP3 encoder, file writer. The microphone links itself to `tap`.
class RecordChain {
  public:
    RecordChain(const std::wstring& path, s32 bit_rate, s32 boost_level);
    // Unlinks every node, so that they can go in any order.
    ~RecordChain();
    RecordChain(const RecordChain&) = delete;
    RecordChain& operator=(const RecordChain&) = delete;

    struct Stopped {
        bool idle;     // the ActiveBuffer handed on everything in time
        bool written;  // every byte reached the file
    };
    // The document's stop, once the microphone is unlinked: the boost's
    // held-back samples, then the queue, then the encoder's last frames and the
    // writer's buffer.
    Stopped stop(double wait_seconds);

    Tap tap;
    BoostFilter boost;
    LevelMeter meter{2.0};
    DurationCounter duration;
    ActiveBuffer buffer;
    EncoderMP3 encoder;
    FileWriterMP3 writer;
};

}  // namespace test
