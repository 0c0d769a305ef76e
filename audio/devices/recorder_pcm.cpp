#include "audio/devices/recorder_pcm.h"

#include "audio/devices/recorder_pcm_impl.h"
#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/text/utf8.h"
#include "platform/time/clock.h"

namespace {

unsigned long tick_count() {
    return platform::tick_count();
}

// Whole frames: a 16-bit stereo frame is 4 bytes, so every buffer holds whole frames.
s32 frame_bytes(s32 channels, s32 bits) {
    return ((bits + 7) / 8) * channels;
}

}  // namespace

s32 RecorderPCM::buffer_size(s32 channels, s32 rate, s32 bits) {
    // An append brings the format of an existing file, which may hold any
    // numbers: a format that no microphone takes gets no buffers at all.
    if (!platform::WaveFormat{channels, bits, rate}.valid())
        return 0;
    s32 size = (rate * 200 / 1000) * frame_bytes(channels, bits);
    return size - size % 2;
}

RecorderPCM::RecorderPCM(s32 channels, s32 rate, s32 bits)
    : impl_(std::make_unique<RecorderPCMImpl>(this, channels, rate, bits)) {}

RecorderPCM::~RecorderPCM() = default;

void RecorderPCM::get_data(AudioChunk&, s32) {
    os::gluck(L"RecorderPCM::get_data", L"get_data unexpected - recorder is active object");
}

bool RecorderPCM::start() {
    return impl_->start();
}
bool RecorderPCM::pause() {
    return impl_->pause();
}
void RecorderPCM::finish() {
    impl_->finish();
}
bool RecorderPCM::is_paused() {
    return impl_->is_paused();
}
bool RecorderPCM::is_ok() {
    return impl_->is_ok();
}
s32 RecorderPCM::channels() {
    return impl_->channels();
}
s32 RecorderPCM::bits() {
    return impl_->bits();
}
s32 RecorderPCM::rate() {
    return impl_->rate();
}
s32 RecorderPCM::bits_per_second() {
    s32 c = channels(), b = bits(), r = rate();
    // A format that no device takes records nothing (and its product may not fit).
    if (!platform::WaveFormat{c, b, r}.valid())
        return 0;
    return frame_bytes(c, b) * r * 8;
}

RecorderPCMImpl::RecorderPCMImpl(RecorderPCM* owner, s32 channels, s32 rate, s32 bits)
    : owner_(owner),
      buffer_size_(RecorderPCM::buffer_size(channels, rate, bits)),
      channels_(channels),
      rate_(rate),
      bits_(bits) {
    for (int i = 0; i < buffer_count; ++i) {
        data_[i].assign(buffer_size_ > 0 ? size_t(buffer_size_) : 0, 0);
        headers_[i].data = data_[i].data();
        headers_[i].length = u32(data_[i].size());
        headers_[i].recorded = 0;
        headers_[i].user = 0;
    }
    bool running = Thread::start();
    if (running)
        thread_ready_.wait();
    // Held across the open: a driver may report itself open before its open call
    // returns, and the thread must not look for the device before it is held.
    Lock guard(lock_);
    listener_ = std::make_unique<platform::ThreadWaveListener>(thread_id_, true, 1);
    device_ = platform::make_wave_input();
    platform::WaveFormat format{channels, bits, rate};
    int result = platform::wave_bad_format;
    if (!running) {
        result = platform::wave_error;
    } else if (buffer_size_ > 0) {
        result = device_->open(format, listener_.get());
    }
    device_held_ = result == platform::wave_ok;
    os::log() << "waveInOpen handle=" << (device_held_ ? 1 : 0) << "\n";
    if (!device_held_) {
        state_ = State::closed;
        os::log() << "recorder bad open!!!!! waveInOpen=" << result << " "
                  << platform::from_utf8(platform::wave_error_text()) << "\n";
        wake_.set();
    }
}

RecorderPCMImpl::~RecorderPCMImpl() {
    os::log() << "recorder ~RecorderPCMImpl " << tick_count() << "\n";
    {
        Lock guard(lock_);
        state_ = State::closed;
        if (device_held_) {
            int result = device_->reset();
            if (result != platform::wave_ok)
                os::log() << "recorder bad reset!!!!! waveInReset=" << result << "\n";
            result = device_->close();
            if (result != platform::wave_ok)
                os::log() << "recorder bad close!!!!! waveInClose=" << result << "\n";
            device_held_ = false;
        }
    }
    request_stop();
    wake_.set();
    wait();
}

bool RecorderPCMImpl::start() {
    Lock guard(lock_);
    start_requested_ = true;
    return device_held_;
}

bool RecorderPCMImpl::pause() {
    Lock guard(lock_);
    if (!device_held_)
        return false;
    if (paused_)
        return true;
    int result = device_->stop();
    if (result != platform::wave_ok)
        os::log() << "recorder bad pause!!!!! waveInStop=" << result << "\n";
    paused_ = result == platform::wave_ok;
    return paused_;
}

void RecorderPCMImpl::finish() {
    Lock guard(lock_);
    if (!device_held_)
        return;
    const bool capturing = state_ == State::recording;
    // Closed first: the pass below queues no buffer again, and the thread ends
    // at its next turn.
    state_ = State::closed;
    int result = device_->reset();
    if (result != platform::wave_ok)
        os::log() << "recorder bad reset!!!!! waveInReset=" << result << "\n";
    // Every buffer is back now, the part-filled one with what it holds.
    if (capturing)
        feed_consumer();
    result = device_->close();
    if (result != platform::wave_ok)
        os::log() << "recorder bad close!!!!! waveInClose=" << result << "\n";
    device_held_ = false;
    os::log() << "recorder finish " << tick_count() << "\n";
}

bool RecorderPCMImpl::is_paused() {
    Lock guard(lock_);
    return paused_;
}

bool RecorderPCMImpl::is_ok() {
    Lock guard(lock_);
    return device_held_ && state_ != State::closed;
}

s32 RecorderPCMImpl::channels() {
    Lock guard(lock_);
    return channels_;
}
s32 RecorderPCMImpl::bits() {
    Lock guard(lock_);
    return bits_;
}
s32 RecorderPCMImpl::rate() {
    Lock guard(lock_);
    return rate_;
}

void RecorderPCMImpl::run() {
    thread_id_ = platform::message_thread_id();
    thread_ready_.set();
    // Best effort, logged by set_priority: recording goes on at the normal one.
    (void)set_priority(1);
    if (stop_requested())
        return;
    int turns_opening = 0;
    for (;;) {
        State state = state_;
        if (state == State::opening) {
            platform::Message message;
            if (platform::peek_message(&message, 0, 0, 0, true) &&
                message.message == platform::MM_WIM_OPEN) {
                state_ = State::open;
                os::log() << "MM_WIM_OPEN\n";
                continue;  // a start already requested need not wait a turn
            }
            // A device that never reports itself open would leave an empty
            // recording that looks fine: give up and let the owner see it.
            if (++turns_opening >= open_turns) {
                Lock guard(lock_);
                os::log() << "recorder bad open!!!!! no MM_WIM_OPEN\n";
                state_ = State::closed;
            }
        } else if (state == State::open) {
            Lock guard(lock_);
            if (!device_held_) {
                state_ = State::closed;
                return;
            }
            if (start_requested_)
                start_device();
        } else if (state == State::recording) {
            feed_consumer();
            // The device's done messages are not needed: the buffers' flags are
            // polled. Dropping them keeps the queue from growing.
            platform::Message message;
            while (platform::peek_message(&message, 0, 0, 0, true)) {
            }
        } else {
            return;
        }
        wake_.wait_for(0.1);
        if (stop_requested())
            return;
    }
}

void RecorderPCMImpl::start_device() {
    for (int i = 0; i < buffer_count; ++i) {
        headers_[i].recorded = 0;
        headers_[i].user = 0;
        headers_[i].done.store(false, std::memory_order_relaxed);
        os::log() << "recorder add " << tick_count() << "\n";
        int result = device_->add_buffer(&headers_[i]);
        if (result != platform::wave_ok) {
            os::log() << "recorder bad add!!!!! handle=" << 1 << " waveInAddBuffer=" << result
                      << "\n";
        } else {
            headers_[i].user = 1;  // with the device
        }
    }
    next_ = 0;
    int result = device_->start();
    if (result == platform::wave_ok) {
        state_ = State::recording;
        start_requested_ = false;
        paused_ = false;
        os::log() << "recorder good start\n";
    } else {
        // A recorder that cannot start would record nothing while claiming to be
        // fine: it closes, so that is_ok() tells the owner.
        os::log() << "recorder bad start!!!!! waveInStart=" << result << "\n";
        paused_ = true;
        (void)device_->reset();
        state_ = State::closed;
    }
}

void RecorderPCMImpl::feed_consumer() {
    Lock guard(lock_);
    // The buffers finish in the order they were queued, starting at next_: the
    // index is counted from next_ as it was when the turn began.
    const int first = next_;
    for (int i = 0; i < buffer_count && device_held_; ++i) {
        int idx = (first + i) % buffer_count;
        platform::WaveBuffer& header = headers_[idx];
        // A buffer that could not be queued again has dropped out of the cycle.
        if (header.user == 0)
            continue;
        // The first one still being filled ends the turn: a later one that
        // finishes while we look must not be handed on before it.
        if (!header.done.load(std::memory_order_acquire))
            break;
        next_ = (first + i + 1) % buffer_count;
        u32 count = header.recorded <= header.length ? header.recorded : header.length;
        AudioChunk chunk(SharedBuffer(count, header.data), AudioFormat{channels_, bits_, rate_});
        os::log() << "recorder->feed_consumer buffer:" << idx << " size:" << count << "\n";
        if (count > 0)
            push<AudioChunk>(owner_, chunk);
        header.recorded = 0;
        header.user = 0;
        header.done.store(false, std::memory_order_relaxed);
        if (state_ != State::closed) {
            int result = device_->add_buffer(&header);
            if (result != platform::wave_ok) {
                os::log() << "recorder bad add!!!!! handle=" << 1 << " waveInAddBuffer=" << result
                          << "\n";
            } else {
                header.user = 1;
            }
        }
    }
}
