#include "platform/sound/wave_paced.h"

#include <chrono>

namespace platform {

namespace {

class NullPort : public WavePort {
  public:
    bool begin(const WaveFormat& format, std::string*) override {
        silence_ = format.bits == 8 ? 128 : 0;
        return true;
    }
    std::uint32_t read(std::uint8_t* out, std::uint32_t count) override {
        for (std::uint32_t i = 0; i < count; ++i) out[i] = silence_;
        return count;
    }

  private:
    std::uint8_t silence_ = 0;
};

}  // namespace

std::unique_ptr<WavePort> make_null_port() {
    return std::make_unique<NullPort>();
}

PacedWaveDevice::PacedWaveDevice(std::unique_ptr<WavePort> port, bool input, bool realtime)
    : port_(std::move(port)), input_(input), realtime_(realtime) {}

PacedWaveDevice::~PacedWaveDevice() {
    bool was_open;
    {
        MutexLock guard(mutex_);
        was_open = open_;
    }
    if (was_open) {
        // Closing on the way out: nobody is left to tell.
        (void)reset();
        (void)close();
    }
}

int PacedWaveDevice::open(const WaveFormat& format, WaveListener* listener) {
    MutexLock guard(mutex_);
    if (open_)
        return wave_error;
    if (!format.valid())
        return wave_bad_format;
    std::string error;
    if (!port_->begin(format, &error))
        return wave_bad_device;
    format_ = format;
    open_ = true;
    running_ = !input_;  // a speaker plays at once, a microphone waits for start
    quit_ = false;
    source_ended_ = false;
    queue_.set_listener(listener);
    queue_.post(WaveMessage::open);
    thread_ = std::thread(&PacedWaveDevice::run, this);
    return wave_ok;
}

int PacedWaveDevice::add(WaveBuffer* buffer) {
    if (!buffer || !buffer->data || buffer->length == 0)
        return wave_error;
    {
        MutexLock guard(mutex_);
        if (!open_)
            return wave_invalid_handle;
        buffer->done.store(false, std::memory_order_relaxed);
        buffer->recorded = 0;
        queue_.add(buffer);
    }
    changed_.notify_all();
    return wave_ok;
}

int PacedWaveDevice::set_running(bool running) {
    {
        MutexLock guard(mutex_);
        if (!open_)
            return wave_invalid_handle;
        running_ = running;
    }
    changed_.notify_all();
    if (input_ && !running)
        queue_.finish_current();
    return wave_ok;
}

int PacedWaveDevice::reset() {
    {
        MutexLock guard(mutex_);
        if (!open_)
            return wave_invalid_handle;
        running_ = input_ ? false : running_;
    }
    queue_.return_all();
    return wave_ok;
}

int PacedWaveDevice::close() {
    {
        MutexLock guard(mutex_);
        if (!open_)
            return wave_invalid_handle;
        if (queue_.size() > 0)
            return wave_still_playing;
        quit_ = true;
    }
    changed_.notify_all();
    queue_.wake();
    if (thread_.joinable())
        thread_.join();
    port_->end();
    {
        MutexLock guard(mutex_);
        open_ = false;
    }
    queue_.post(WaveMessage::close);
    queue_.set_listener(nullptr);
    return wave_ok;
}

void PacedWaveDevice::move_input(std::uint32_t count) {
    if (source_ended_ || count == 0)
        return;
    scratch_.resize(count);
    std::uint32_t got = port_->read(scratch_.data(), count);
    if (got > 0)
        queue_.fill(scratch_.data(), got);
    if (got < count) {
        // The end of the source: what was captured so far goes back at once.
        source_ended_ = true;
        queue_.finish_current();
    }
}

void PacedWaveDevice::move_output(std::uint32_t count) {
    scratch_.resize(count);
    std::uint32_t got = queue_.drain(scratch_.data(), count);
    if (got > 0)
        port_->write(scratch_.data(), got);
}

void PacedWaveDevice::run() {
    using clock = std::chrono::steady_clock;
    const std::uint32_t align = std::uint32_t(format_.block_align());
    const double bytes_per_second = double(align) * format_.rate;
    clock::time_point base = clock::now();
    double moved = 0;  // bytes moved since base
    bool was_running = false;
    for (;;) {
        {
            MutexLock guard(mutex_);
            if (quit_)
                return;
            if (!running_) {
                guard.wait_for(changed_, std::chrono::milliseconds(50));
                was_running = false;
                continue;
            }
        }
        if (!was_running) {
            base = clock::now();
            moved = 0;
            was_running = true;
        }
        if (!realtime_) {
            if (input_ && source_ended_) {
                MutexLock guard(mutex_);
                if (!quit_)
                    guard.wait_for(changed_, std::chrono::milliseconds(50));
                continue;
            }
            if (queue_.size() == 0) {
                queue_.wait_for_buffer(50);
                continue;
            }
            if (input_) {
                // No more than the buffer being filled has room for: nothing read
                // from the file is dropped.
                std::uint32_t room = queue_.front_left();
                move_input(room < 65536 ? room : 65536 - 65536 % align);
            } else {
                move_output(65536 - 65536 % align);
            }
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        double due =
            std::chrono::duration<double>(clock::now() - base).count() * bytes_per_second - moved;
        std::uint32_t count = std::uint32_t(due);
        count -= count % align;
        if (count == 0)
            continue;
        moved += count;
        if (input_) {
            move_input(count);
        } else if (queue_.size() == 0) {
            // Nothing to play: the speaker idles rather than catching up later.
            base = clock::now();
            moved = 0;
        } else {
            move_output(count);
        }
    }
}

int PacedWaveOutput::open(const WaveFormat& format, WaveListener* listener) {
    return device_.open(format, listener);
}

}  // namespace platform
