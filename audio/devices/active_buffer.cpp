#include "audio/devices/active_buffer.h"

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/system/memory_status.h"

ActiveBuffer::ActiveBuffer() {
    idle_.set();
    // A fresh thread always starts.
    (void)Thread::start();
}

ActiveBuffer::~ActiveBuffer() {
    request_stop();
    resume();
    wait();
    Lock guard(lock());
    queue_.clear();
    queued_bytes_ = 0;
}

void ActiveBuffer::on_data(const AudioChunk& chunk) {
    AudioChunk view = chunk;
    Lock guard(lock());
    if (!valid_)
        return;
    if (queued_bytes_ > max_queued_bytes) {
        valid_ = false;
        os::log() << "ActiveBuffer::invalid1 size=" << queued_bytes_ << "\n";
        return;
    }
    unsigned long long free_memory = platform::available_physical_memory();
    if (free_memory < min_free_memory) {
        valid_ = false;
        os::log() << "ActiveBuffer::invalid2 status.dwAvailPhys=" << free_memory << "\n";
        return;
    }
    if (view.empty())
        return;
    queued_bytes_ += s32(view.data.size());
    queue_.push_back(view);
    idle_.reset();
    resume();
}

void ActiveBuffer::get_data(AudioChunk& out, s32) {
    out = AudioChunk();
}

bool ActiveBuffer::is_valid() {
    Lock guard(lock());
    return valid_;
}

s32 ActiveBuffer::queued_bytes() {
    Lock guard(lock());
    return queued_bytes_;
}

s32 ActiveBuffer::queued_chunks() {
    Lock guard(lock());
    return s32(queue_.size()) + (in_flight_ ? 1 : 0);
}

bool ActiveBuffer::is_idle() {
    Lock guard(lock());
    return queue_.empty() && !in_flight_;
}

bool ActiveBuffer::wait_until_idle(double seconds) {
    return idle_.wait_for(seconds);
}

void ActiveBuffer::reset() {
    Lock guard(lock());
    valid_ = true;
    queue_.clear();
    queued_bytes_ = 0;
    update_idle();
}

void ActiveBuffer::update_idle() {
    if (queue_.empty() && !in_flight_) {
        idle_.set();
    } else {
        idle_.reset();
    }
}

void ActiveBuffer::run() {
    suspend();
    while (!stop_requested()) {
        AudioChunk chunk;
        bool taken = false;
        {
            Lock guard(lock());
            if (!queue_.empty()) {
                chunk = queue_.front();
                queue_.pop_front();
                queued_bytes_ -= s32(chunk.data.size());
                in_flight_ = true;
                taken = true;
            }
        }
        if (!taken) {
            // One permit: a chunk queued after the look above has already
            // resumed us, so this returns at once.
            suspend();
            continue;
        }
        push<AudioChunk>(static_cast<Producer<AudioChunk>*>(this), chunk);
        chunk = AudioChunk();
        Lock guard(lock());
        in_flight_ = false;
        update_idle();
    }
}
