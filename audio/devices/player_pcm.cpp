#include "audio/devices/player_pcm.h"

#include <cstring>

#include "audio/devices/player_pcm_impl.h"
#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/sound/pcm_sample.h"
#include "platform/text/utf8.h"

PlayerPCM::PlayerPCM() : impl_(std::make_unique<PlayerPCMImpl>(this)) {}
PlayerPCM::~PlayerPCM() = default;

void PlayerPCM::on_data(const AudioChunk&) {
    os::gluck(L"PlayerPCM::on_data", L"on_data unexpected - player is active object");
}

bool PlayerPCM::play() {
    return impl_->play();
}
bool PlayerPCM::pause() {
    return impl_->pause();
}
bool PlayerPCM::stop() {
    return impl_->stop();
}
bool PlayerPCM::is_stopped() {
    return impl_->is_stopped();
}
void PlayerPCM::set_volume(double volume) {
    impl_->set_volume(volume);
}
double PlayerPCM::volume() {
    return impl_->volume();
}
double PlayerPCM::level(s32 channel) {
    return impl_->level(channel);
}

u32 PlayerPCM::volume_word(double volume) {
    volume = clamp(volume, 0.0, 1.0);
    u32 half = u32(int(volume * 65535));
    return half | (half << 16);
}

s32 PlayerPCM::buffer_size(const AudioFormat& format) {
    // The format comes from the file being played and may hold any numbers: one
    // that no speaker takes gets no buffers at all.
    if (!platform::WaveFormat{format.channels, format.bits, format.rate}.valid())
        return 0;
    return (format.rate * 200 / 1000) * ((format.bits * format.channels) / 8);
}

PlayerPCMImpl::PlayerPCMImpl(PlayerPCM* owner) : owner_(owner) {
    for (platform::WaveBuffer& header : headers_) header.user = 0;
    // Without a thread nothing would ever set started: the front calls would wait
    // for ever.
    if (!Thread::start())
        started_.set();
}

PlayerPCMImpl::~PlayerPCMImpl() {
    started_.wait();
    request_stop();
    // The thread ends with the stop request either way.
    (void)post_request();
    wait();
}

bool PlayerPCMImpl::post_request() {
    return platform::post_thread_message(thread_id_, platform::WM_USER, 0, 0);
}

bool PlayerPCMImpl::play() {
    started_.wait();
    play_requested_ = true;
    pause_requested_ = false;
    stopped_ = false;
    return post_request();
}

bool PlayerPCMImpl::pause() {
    started_.wait();
    pause_requested_ = true;
    return post_request();
}

bool PlayerPCMImpl::stop() {
    started_.wait();
    play_requested_ = false;
    pause_requested_ = false;
    stopped_ = true;
    reset_requested_ = true;
    return post_request();
}

bool PlayerPCMImpl::is_stopped() {
    Lock guard(owner_->lock());
    return stopped_;
}

void PlayerPCMImpl::set_volume(double volume) {
    Lock guard(owner_->lock());
    volume_ = clamp(volume, 0.0, 1.0);
    if (device_)
        // A device that refuses the volume keeps its own.
        (void)device_->set_volume(PlayerPCM::volume_word(volume_));
}

double PlayerPCMImpl::volume() {
    Lock guard(owner_->lock());
    return volume_;
}

double PlayerPCMImpl::level(s32 channel) {
    Lock guard(owner_->lock());
    return peaks_[channel < 1 ? 0 : 1];
}

void PlayerPCMImpl::run() {
    thread_id_ = platform::message_thread_id();
    // Best effort, logged by set_priority: playback goes on at the normal one.
    (void)set_priority(1);
    started_.set();
    platform::Message message;
    while (!stop_requested() && platform::get_message(&message, 0, 0, 0)) {
        if (stop_requested())
            break;
        Lock guard(owner_->lock());
        if (message.message == platform::WM_USER) {
            handle_requests();
            continue;
        }
        // Late messages of a device that has been replaced or dropped.
        if (message.wparam != generation_ || !device_)
            continue;
        switch (message.message) {
            case platform::MM_WOM_OPEN:
                on_open();
                break;
            case platform::MM_WOM_DONE:
                on_done(platform::message_buffer(message));
                break;
            case platform::MM_WOM_CLOSE:
                if (state_ == State::draining)
                    on_close();
                break;
            default:
                break;
        }
    }
    Lock guard(owner_->lock());
    if (device_)
        drop_device();
}

void PlayerPCMImpl::handle_requests() {
    if (reset_requested_.exchange(false)) {
        // A stop resets the device whatever it was doing, so that nothing of the
        // previous stream plays before the next one.
        drop_device();
    }
    if (play_requested_ && state_ == State::idle) {
        if (pending_.empty())
            pull<AudioChunk>(owner_, pending_, PlayerPCM::pull_frames);
        if (!pending_.empty()) {
            format_ = pending_.format();
            state_ = State::playing;
            open_device();
        } else if (!any_with_device()) {
            stopped_ = true;
        }
    } else if (!play_requested_ && state_ == State::playing) {
        state_ = State::draining;
        if (device_)
            (void)device_->reset();
        pending_ = AudioChunk();
    }
    if (!device_)
        return;
    if (pause_requested_ && !paused_) {
        (void)device_->pause();
        paused_ = true;
    } else if (!pause_requested_ && paused_) {
        (void)device_->restart();
        paused_ = false;
    }
}

void PlayerPCMImpl::open_device() {
    if (device_)
        return;
    s32 size = PlayerPCM::buffer_size(format_);
    if (size != buffer_size_) {
        for (int i = 0; i < PlayerPCM::buffer_count; ++i) {
            data_[i].assign(size > 0 ? size_t(size) : 0, 0);
            headers_[i].data = data_[i].data();
        }
        buffer_size_ = size;
    }
    for (platform::WaveBuffer& header : headers_) {
        header.user = 0;
        header.length = 0;
    }
    device_ = platform::make_wave_output();
    // Each device gets a number of its own, so that its late messages can be told
    // from those of the current one.
    listener_ = std::make_unique<platform::ThreadWaveListener>(thread_id_, false, ++generation_);
    platform::WaveFormat format{format_.channels, format_.bits, format_.rate};
    int result = size > 0 ? device_->open(format, listener_.get()) : int(platform::wave_bad_format);
    if (result != platform::wave_ok) {
        os::log() << "player bad open!!!!! waveOutOpen=" << result << " "
                  << platform::from_utf8(platform::wave_error_text()) << "\n";
        // Nothing can play: the owner sees a stopped player instead of one that
        // waits for ever.
        device_.reset();
        state_ = State::idle;
        format_ = AudioFormat();
        pending_ = AudioChunk();
        play_requested_ = false;
        stopped_ = true;
        return;
    }
    paused_ = false;
}

void PlayerPCMImpl::drop_device() {
    if (device_) {
        // Only the close's answer tells whether the device let go.
        (void)device_->reset();
        int result = device_->close();
        if (result != platform::wave_ok)
            os::log() << "player bad close!!!!! waveOutClose=" << result << "\n";
        device_.reset();
    }
    ++generation_;
    for (platform::WaveBuffer& header : headers_) header.user = 0;
    state_ = State::idle;
    paused_ = false;
    peaks_[0] = peaks_[1] = 0.0;
    format_ = AudioFormat();
    pending_ = AudioChunk();
}

void PlayerPCMImpl::close_device() {
    int result = device_->close();
    if (result != platform::wave_ok) {
        os::log() << "player bad close!!!!! waveOutClose=" << result << "\n";
        on_close();
    }
}

void PlayerPCMImpl::on_open() {
    // A device that refuses the volume keeps its own.
    (void)device_->set_volume(PlayerPCM::volume_word(volume_));
    keep_playing();
}

void PlayerPCMImpl::on_done(platform::WaveBuffer* buffer) {
    for (platform::WaveBuffer& header : headers_) {
        if (&header != buffer || header.user == 0)
            continue;
        header.user = 0;
        measure_peaks(header);
    }
    keep_playing();
}

void PlayerPCMImpl::keep_playing() {
    // A stop is on its way: pulling now could take the first audio of the next
    // stream into a device that is about to be reset.
    if (reset_requested_)
        return;
    if (state_ == State::playing && fill_free_buffers())
        state_ = State::draining;
    if (state_ == State::draining && !any_with_device())
        close_device();
}

void PlayerPCMImpl::on_close() {
    for (platform::WaveBuffer& header : headers_) header.user = 0;
    device_.reset();
    ++generation_;
    state_ = State::idle;
    peaks_[0] = peaks_[1] = 0.0;
    format_ = AudioFormat();
    // Pending audio here is a new format still to play: the device reopens for
    // it, and the stream has not ended.
    if (pending_.empty())
        stopped_ = true;
    (void)post_request();
}

bool PlayerPCMImpl::any_with_device() const {
    for (const platform::WaveBuffer& header : headers_) {
        if (header.user != 0)
            return true;
    }
    return false;
}

bool PlayerPCMImpl::fill_free_buffers() {
    for (platform::WaveBuffer& header : headers_) {
        if (header.user != 0)
            continue;
        u32 filled = 0;
        u32 room = u32(buffer_size_);
        bool format_changed = !pending_.empty() && pending_.format() != format_;
        while (room > 0 && !format_changed) {
            u32 n = pending_.data.size() < room ? pending_.data.size() : room;
            if (n > 0) {
                std::memcpy(header.data + filled, pending_.data.bytes(), n);
                room -= n;
                filled += n;
                pending_.data = SharedBuffer(pending_.data, n, pending_.data.size() - n);
            }
            if (pending_.data.size() == 0) {
                pull<AudioChunk>(owner_, pending_, PlayerPCM::pull_frames);
                if (pending_.empty())
                    break;
                if (pending_.format() != format_)
                    format_changed = true;
            }
        }
        if (filled > 0) {
            header.length = filled;
            header.user = 1;
            int result = device_->write(&header);
            if (result != platform::wave_ok) {
                header.user = 0;
                os::log() << "player bad write!!!!! waveOutWrite=" << result << "\n";
            }
        }
        // A part-filled buffer still plays; nothing more goes to this device.
        if (room > 0)
            return true;
    }
    return false;
}

void PlayerPCMImpl::measure_peaks(const platform::WaveBuffer& header) {
    peaks_[0] = peaks_[1] = 0.0;
    s32 frame = (format_.bits * format_.channels) / 8;
    if (!header.data || header.length == 0 || frame == 0)
        return;
    u32 frames = header.length / u32(frame);
    int channels = format_.channels < 2 ? format_.channels : 2;
    for (int c = 0; c < channels; ++c) {
        int peak = 0;
        for (u32 f = 0; f < frames; ++f) {
            const u8* p = header.data + f * u32(frame);
            int magnitude = 0;
            if (format_.bits == 16) {
                int s = platform::read_sample16(p + 2 * c);
                magnitude = s < 0 ? -s : s;
            } else if (format_.bits == 8) {
                int s = int(p[c]) - 128;
                magnitude = s < 0 ? -s : s;
            }
            if (magnitude > peak)
                peak = magnitude;
        }
        if (format_.bits == 16)
            peaks_[c] = peak / 32768.0;
        if (format_.bits == 8)
            peaks_[c] = peak / 128.0;
    }
    if (format_.channels == 1)
        peaks_[1] = peaks_[0];
}
