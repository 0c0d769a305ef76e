#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "core/threads/critical_section.h"
#include "core/threads/event.h"
#include "core/threads/thread.h"
#include "platform/sound/wave_device.h"
#include "platform/sound/wave_messages.h"

class RecorderPCM;

// The recorder's worker: opens the microphone with itself as the receiver of its
// messages, queues ten capture buffers of 200 ms, and polls them every 100 ms,
// handing each finished one to the chain and queueing it again.
class RecorderPCMImpl : public Thread {
  public:
    enum class State { opening, open, recording, closed };
    static constexpr int buffer_count = 10;
    // Turns of 100 ms that the thread waits for the device's open message.
    static constexpr int open_turns = 30;

    RecorderPCMImpl(RecorderPCM* owner, s32 channels, s32 rate, s32 bits);
    ~RecorderPCMImpl() override;

    [[nodiscard]] bool start();
    [[nodiscard]] bool pause();
    void finish();
    bool is_paused();
    bool is_ok();
    s32 channels();
    s32 bits();
    s32 rate();

  protected:
    void run() override;

  private:
    void start_device() REQUIRES(lock_);
    void feed_consumer();

    CriticalSection lock_;
    RecorderPCM* const owner_;
    // Declared first so that it outlives the device that posts to it.
    std::unique_ptr<platform::ThreadWaveListener> listener_ GUARDED_BY(lock_);
    std::unique_ptr<platform::WaveInput> device_ GUARDED_BY(lock_);
    bool device_held_ GUARDED_BY(lock_) = false;
    platform::WaveBuffer headers_[buffer_count] GUARDED_BY(lock_);
    // The buffers' memory, made by the constructor; headers_ point into it.
    std::vector<u8> data_[buffer_count];
    const s32 buffer_size_;
    const s32 channels_;
    const s32 rate_;
    const s32 bits_;
    int next_ GUARDED_BY(lock_) = 0;
    std::atomic<bool> paused_{false};
    std::atomic<bool> start_requested_{false};
    std::atomic<State> state_{State::opening};
    // The thread's message queue, to which the device posts; known once the
    // thread runs.
    platform::ThreadId thread_id_ = 0;
    Event thread_ready_{true};
    // Wakes the thread from its 100 ms sleep at destruction.
    Event wake_{false};
};
