#pragma once

#include <deque>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "core/threads/event.h"
#include "core/threads/thread.h"

// Decouples the capture side of the record chain from the slow side: the
// recorder thread pushes chunks in and returns at once; the buffer's own thread
// pushes them on, in order, to the record session (encoder and writer). When the
// queue grows beyond 10,000,000 bytes, or free memory drops below 1,000,000 bytes,
// it refuses chunks and reports itself invalid until reset.
class ActiveBuffer : public Consumer<AudioChunk>, public Producer<AudioChunk>, public Thread {
  public:
    static constexpr s32 max_queued_bytes = 10000000;
    static constexpr unsigned long long min_free_memory = 1000000;

    ActiveBuffer();
    ~ActiveBuffer() override;

    void on_data(const AudioChunk& chunk) override;
    // Only pushed: gives the empty chunk.
    void get_data(AudioChunk& out, s32 max_frames) override;

    bool is_valid();
    s32 queued_bytes();
    // The chunks waiting, and the one being pushed on while its push runs.
    s32 queued_chunks();
    // Nothing queued and nothing being pushed on: everything has reached the
    // session.
    bool is_idle();
    // Waits until idle, at most seconds; true when idle.
    [[nodiscard]] bool wait_until_idle(double seconds);
    // Valid again, the queue emptied. A chunk being pushed on finishes.
    void reset();

  protected:
    void run() override;

  private:
    void update_idle() REQUIRES(lock());

    std::deque<AudioChunk> queue_ GUARDED_BY(lock());
    bool valid_ GUARDED_BY(lock()) = true;
    s32 queued_bytes_ GUARDED_BY(lock()) = 0;
    bool in_flight_ GUARDED_BY(lock()) = false;
    Event idle_{true};
};
