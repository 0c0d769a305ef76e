#pragma once

#include <cstdint>

#include "platform/messages/message_queue.h"
#include "platform/sound/wave_device.h"

namespace platform {

// The messages a sound device posts to its owning thread's queue. wparam is the
// device's tag (given at open, so that an owner can tell an old device's late
// messages from the current one's); lparam is the buffer for the done messages.
constexpr unsigned MM_WOM_OPEN = 955;
constexpr unsigned MM_WOM_CLOSE = 956;
constexpr unsigned MM_WOM_DONE = 957;
constexpr unsigned MM_WIM_OPEN = 958;
constexpr unsigned MM_WIM_CLOSE = 959;
constexpr unsigned MM_WIM_DATA = 960;

// Posts one device's messages to a thread's queue.
class ThreadWaveListener : public WaveListener {
  public:
    ThreadWaveListener(ThreadId thread, bool input, std::uintptr_t tag)
        : thread_(thread), input_(input), tag_(tag) {}

    void on_wave(WaveMessage message, WaveBuffer* buffer) override {
        unsigned number = 0;
        switch (message) {
            case WaveMessage::open:
                number = input_ ? MM_WIM_OPEN : MM_WOM_OPEN;
                break;
            case WaveMessage::done:
                number = input_ ? MM_WIM_DATA : MM_WOM_DONE;
                break;
            case WaveMessage::close:
                number = input_ ? MM_WIM_CLOSE : MM_WOM_CLOSE;
                break;
        }
        // A thread that is gone drops the message.
        (void)post_thread_message(thread_, number, tag_, reinterpret_cast<std::intptr_t>(buffer));
    }

  private:
    const ThreadId thread_;
    const bool input_;
    const std::uintptr_t tag_;
};

// The buffer of a done message.
inline WaveBuffer* message_buffer(const Message& message) {
    return reinterpret_cast<WaveBuffer*>(message.lparam);
}

}  // namespace platform
