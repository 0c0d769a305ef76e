#pragma once

#include <memory>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"

class RecorderPCMImpl;

// The head of the record chain: captures PCM from the microphone on a thread of
// its own and pushes every filled capture buffer to its consumer (the gain node)
// as an AudioChunk. Made for one recording, linked, started, and destroyed when
// the recording stops (unlinked first). Only pushes: get_data is a fault.
class RecorderPCM : public Producer<AudioChunk> {
  public:
    // Opens the microphone at once; a recorder whose device failed to open exists
    // all the same, and start() then answers false.
    RecorderPCM(s32 channels, s32 rate, s32 bits);
    ~RecorderPCM() override;

    void get_data(AudioChunk& out, s32 max_frames) override;

    // Asks the thread to start the device; true when a device is held. The device
    // starts on the thread's next turn, once it has reported itself open.
    [[nodiscard]] virtual bool start();
    // Stops the device; true when paused afterwards.
    [[nodiscard]] virtual bool pause();
    // Ends the capture and hands on, on the calling thread, what the device still
    // holds: the buffers it finished since the thread last looked and the one it
    // was filling, in order. Afterwards the recorder is closed and pushes
    // nothing more. The owner calls it while the recorder is still linked, so
    // that the last words of a recording reach the file; destroying a recorder
    // without it drops them.
    virtual void finish();
    virtual bool is_paused();
    // A device is held and the recorder has not closed: false after a failed
    // open, a failed start, or an open that never completed.
    virtual bool is_ok();
    virtual s32 channels();
    virtual s32 bits();
    virtual s32 rate();
    virtual s32 bits_per_second();

    // Bytes per capture buffer: 200 ms of whole frames, rounded down to even; 0
    // for a format that no microphone takes.
    static s32 buffer_size(s32 channels, s32 rate, s32 bits);

  private:
    std::unique_ptr<RecorderPCMImpl> impl_;
};
