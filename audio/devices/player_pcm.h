#pragma once

#include <memory>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"

class PlayerPCMImpl;

// The end of the play chain: pulls PCM from its producer (a play session) on a
// thread of its own and plays it through the speaker, six buffers of 200 ms at a
// time. Reopens the device when the pulled format changes, reports the peak of
// what it just played per channel, and sets the speaker's volume. Nothing is
// pushed into it: on_data is a fault.
class PlayerPCM : public Consumer<AudioChunk> {
  public:
    static constexpr int buffer_count = 6;
    static constexpr s32 pull_frames = 16384;

    PlayerPCM();
    ~PlayerPCM() override;

    void on_data(const AudioChunk& chunk) override;

    // Plays (or resumes after pause) from the linked producer.
    [[nodiscard]] bool play();
    [[nodiscard]] bool pause();
    // Stops at once: nothing queued for the device plays after this, also when a
    // new producer is linked and play follows immediately.
    [[nodiscard]] bool stop();
    // True when stopped or when the stream has played out.
    bool is_stopped();
    // 0.0 .. 1.0, clamped; kept for the next device.
    void set_volume(double volume);
    double volume();
    // Peak of channel 0 or 1 (clamped) in the last buffer played, 0.0 .. 1.0.
    double level(s32 channel);

    // The device's volume word for a volume: both halves (int)(v * 65535).
    static u32 volume_word(double volume);
    // Bytes per device buffer: 200 ms of frames; 0 for a format that no speaker
    // takes.
    static s32 buffer_size(const AudioFormat& format);

  private:
    std::unique_ptr<PlayerPCMImpl> impl_;
};
