#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>

#include "platform/sound/wave_device.h"
#include "platform/system/mutex.h"

namespace platform {

// The buffers queued in one device, shared by every backend: a microphone pours
// captured bytes in (fill), a speaker takes bytes out (drain); a buffer that is
// full (input) or played out (output) goes back to the listener as done, in the
// order the buffers were queued. Thread-safe; messages are posted under the
// queue's mutex, so they reach the listener in order.
class WaveQueue {
  public:
    void set_listener(WaveListener* listener);
    void post(WaveMessage message, WaveBuffer* buffer = nullptr);

    void add(WaveBuffer* buffer);
    std::size_t size() const;
    // Input: room left in the buffer being filled; output: bytes left to play in
    // the buffer being played; 0 when none is queued.
    std::uint32_t front_left() const;

    // Input: copies as much of bytes as the queued buffers have room for; returns
    // the count taken (0 when no buffer is queued).
    std::uint32_t fill(const std::uint8_t* bytes, std::uint32_t count);
    // Input: fills with silence; returns the count.
    std::uint32_t fill_silence(std::uint8_t silence, std::uint32_t count);
    // Input: hands back the buffer being filled when it holds anything.
    void finish_current();

    // Output: copies up to count queued bytes into out; returns the count.
    std::uint32_t drain(std::uint8_t* out, std::uint32_t count);

    // Hands back every queued buffer.
    void return_all();

    // Waits until a buffer is queued, wake() is called or the time has passed.
    void wait_for_buffer(int milliseconds);
    void wake();

  private:
    void complete_front() REQUIRES(mutex_);
    // Hands up to count bytes to the queued buffers in order; write(destination,
    // offset in the input, n) fills each piece.
    template <typename Write>
    std::uint32_t fill_with(std::uint32_t count, Write write) EXCLUDES(mutex_);

    mutable Mutex mutex_;
    std::condition_variable changed_;
    std::deque<WaveBuffer*> buffers_ GUARDED_BY(mutex_);
    // Output: bytes of the front buffer played.
    std::uint32_t front_offset_ GUARDED_BY(mutex_) = 0;
    WaveListener* listener_ GUARDED_BY(mutex_) = nullptr;
    bool woken_ GUARDED_BY(mutex_) = false;
};

}  // namespace platform
