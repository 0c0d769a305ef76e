#include "platform/sound/wave_queue.h"

#include <chrono>
#include <cstring>

namespace platform {

void WaveQueue::set_listener(WaveListener* listener) {
    MutexLock guard(mutex_);
    listener_ = listener;
}

void WaveQueue::post(WaveMessage message, WaveBuffer* buffer) {
    MutexLock guard(mutex_);
    if (listener_)
        listener_->on_wave(message, buffer);
}

void WaveQueue::add(WaveBuffer* buffer) {
    {
        MutexLock guard(mutex_);
        buffers_.push_back(buffer);
    }
    changed_.notify_all();
}

std::size_t WaveQueue::size() const {
    MutexLock guard(mutex_);
    return buffers_.size();
}

std::uint32_t WaveQueue::front_left() const {
    MutexLock guard(mutex_);
    if (buffers_.empty())
        return 0;
    const WaveBuffer* b = buffers_.front();
    std::uint32_t used = b->recorded > front_offset_ ? b->recorded : front_offset_;
    return b->length > used ? b->length - used : 0;
}

void WaveQueue::complete_front() {
    WaveBuffer* buffer = buffers_.front();
    buffers_.pop_front();
    front_offset_ = 0;
    buffer->done.store(true, std::memory_order_release);
    if (listener_)
        listener_->on_wave(WaveMessage::done, buffer);
}

template <typename Write>
std::uint32_t WaveQueue::fill_with(std::uint32_t count, Write write) {
    MutexLock guard(mutex_);
    std::uint32_t taken = 0;
    while (taken < count && !buffers_.empty()) {
        WaveBuffer* buffer = buffers_.front();
        std::uint32_t room =
            buffer->length > buffer->recorded ? buffer->length - buffer->recorded : 0;
        std::uint32_t n = room < count - taken ? room : count - taken;
        if (n > 0) {
            write(buffer->data + buffer->recorded, taken, n);
            buffer->recorded += n;
            taken += n;
        }
        if (buffer->recorded >= buffer->length)
            complete_front();
    }
    return taken;
}

std::uint32_t WaveQueue::fill(const std::uint8_t* bytes, std::uint32_t count) {
    return fill_with(count, [bytes](std::uint8_t* to, std::uint32_t from, std::uint32_t n) {
        if (bytes)
            std::memcpy(to, bytes + from, n);
    });
}

std::uint32_t WaveQueue::fill_silence(std::uint8_t silence, std::uint32_t count) {
    return fill_with(count, [silence](std::uint8_t* to, std::uint32_t, std::uint32_t n) {
        std::memset(to, silence, n);
    });
}

void WaveQueue::finish_current() {
    MutexLock guard(mutex_);
    if (!buffers_.empty() && buffers_.front()->recorded > 0)
        complete_front();
}

std::uint32_t WaveQueue::drain(std::uint8_t* out, std::uint32_t count) {
    MutexLock guard(mutex_);
    std::uint32_t given = 0;
    while (given < count && !buffers_.empty()) {
        WaveBuffer* buffer = buffers_.front();
        std::uint32_t left = buffer->length > front_offset_ ? buffer->length - front_offset_ : 0;
        std::uint32_t n = left < count - given ? left : count - given;
        if (n > 0) {
            if (out)
                std::memcpy(out + given, buffer->data + front_offset_, n);
            front_offset_ += n;
            given += n;
        }
        if (front_offset_ >= buffer->length)
            complete_front();
    }
    return given;
}

void WaveQueue::return_all() {
    MutexLock guard(mutex_);
    while (!buffers_.empty()) complete_front();
}

void WaveQueue::wait_for_buffer(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MutexLock guard(mutex_);
    while (buffers_.empty() && !woken_) {
        if (!guard.wait_until(changed_, until))
            break;
    }
    woken_ = false;
}

void WaveQueue::wake() {
    {
        MutexLock guard(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

}  // namespace platform
