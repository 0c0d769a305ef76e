#include "platform/sound/wave_sdl.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/sound/pcm_sample.h"
#include "platform/sound/wave_queue.h"
#include "platform/system/mutex.h"

namespace platform {
namespace {

// SDL's sub-system counting is not thread-safe; the devices of several threads
// share it through this lock (what it guards is SDL's, so nothing here is
// GUARDED_BY it).
Mutex& sdl_init_mutex() {
    static Mutex m;
    return m;
}

bool init_sdl_audio() {
    MutexLock guard(sdl_init_mutex());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        set_wave_error(std::string("SDL audio: ") + SDL_GetError());
        return false;
    }
    return true;
}

void quit_sdl_audio() {
    MutexLock guard(sdl_init_mutex());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// One SDL device, capture or playback, over a queue of buffers.
class SdlDevice {
  public:
    explicit SdlDevice(bool capture) : capture_(capture) {}
    ~SdlDevice() {
        if (device_) {
            queue_.return_all();
            close();
        }
    }

    int open(const WaveFormat& format, WaveListener* listener) {
        if (device_)
            return wave_error;
        if (!format.valid())
            return wave_bad_format;
        if (!init_sdl_audio())
            return wave_no_driver;
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = format.rate;
        want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = Uint8(format.channels);
        want.samples = 1024;
        want.callback = &SdlDevice::callback;
        want.userdata = this;
        format_ = format;
        SDL_AudioSpec have;
        // No changes allowed: SDL converts to what the hardware takes.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, capture_ ? 1 : 0, &want, &have, 0);
        if (id == 0) {
            set_wave_error(std::string("SDL_OpenAudioDevice: ") + SDL_GetError());
            quit_sdl_audio();
            return wave_bad_device;
        }
        device_ = id;
        queue_.set_listener(listener);
        queue_.post(WaveMessage::open);
        if (!capture_)
            SDL_PauseAudioDevice(device_, 0);
        return wave_ok;
    }

    int add(WaveBuffer* buffer) {
        if (!device_)
            return wave_invalid_handle;
        if (!buffer || !buffer->data || buffer->length == 0)
            return wave_error;
        buffer->done.store(false, std::memory_order_relaxed);
        buffer->recorded = 0;
        queue_.add(buffer);
        return wave_ok;
    }

    int set_running(bool running) {
        if (!device_)
            return wave_invalid_handle;
        SDL_PauseAudioDevice(device_, running ? 0 : 1);
        if (capture_ && !running)
            queue_.finish_current();
        return wave_ok;
    }

    int reset() {
        if (!device_)
            return wave_invalid_handle;
        if (capture_)
            SDL_PauseAudioDevice(device_, 1);
        queue_.return_all();
        return wave_ok;
    }

    int close() {
        if (!device_)
            return wave_invalid_handle;
        if (queue_.size() > 0)
            return wave_still_playing;
        // Waits for a running callback to finish.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        quit_sdl_audio();
        queue_.post(WaveMessage::close);
        queue_.set_listener(nullptr);
        return wave_ok;
    }

    int set_volume(std::uint32_t volume) {
        if (!device_)
            return wave_invalid_handle;
        left_.store(volume & 0xFFFF);
        right_.store(volume >> 16);
        return wave_ok;
    }

  private:
    static void SDLCALL callback(void* self, Uint8* stream, int length) {
        static_cast<SdlDevice*>(self)->move(stream, std::uint32_t(length));
    }

    void move(Uint8* stream, std::uint32_t length) {
        if (capture_) {
            queue_.fill(stream, length);
            return;
        }
        std::uint32_t got = queue_.drain(stream, length);
        std::memset(stream + got, format_.bits == 8 ? 128 : 0, length - got);
        apply_volume(stream, got);
    }

    void apply_volume(Uint8* bytes, std::uint32_t count) {
        std::uint32_t gain[2] = {left_.load(), right_.load()};
        if (gain[0] == 0xFFFF && gain[1] == 0xFFFF)
            return;
        int channels = format_.channels;
        if (format_.bits == 16) {
            for (std::uint32_t i = 0; i + 1 < count; i += 2) {
                int channel = int(i / 2) % channels;
                int s = read_sample16(bytes + i);
                // The gain is at most 0xFFFF, so the sample stays in range.
                s = int((long long)s * gain[channel] / 0xFFFF);
                write_sample16(bytes + i, std::int16_t(s));
            }
        } else {
            for (std::uint32_t i = 0; i < count; ++i) {
                int channel = int(i) % channels;
                int s = int(bytes[i]) - 128;
                bytes[i] = Uint8(128 + int((long long)s * gain[channel] / 0xFFFF));
            }
        }
    }

    const bool capture_;
    SDL_AudioDeviceID device_ = 0;
    WaveFormat format_;
    WaveQueue queue_;
    std::atomic<std::uint32_t> left_{0xFFFF};
    std::atomic<std::uint32_t> right_{0xFFFF};
};

class SdlInput : public WaveInput {
  public:
    int open(const WaveFormat& format, WaveListener* listener) override {
        return d_.open(format, listener);
    }
    int add_buffer(WaveBuffer* buffer) override { return d_.add(buffer); }
    int start() override { return d_.set_running(true); }
    int stop() override { return d_.set_running(false); }
    int reset() override { return d_.reset(); }
    int close() override { return d_.close(); }

  private:
    SdlDevice d_{true};
};

class SdlOutput : public WaveOutput {
  public:
    int open(const WaveFormat& format, WaveListener* listener) override {
        return d_.open(format, listener);
    }
    int write(WaveBuffer* buffer) override { return d_.add(buffer); }
    int pause() override { return d_.set_running(false); }
    int restart() override { return d_.set_running(true); }
    int reset() override { return d_.reset(); }
    int close() override { return d_.close(); }
    int set_volume(std::uint32_t volume) override { return d_.set_volume(volume); }

  private:
    SdlDevice d_{false};
};

}  // namespace

std::unique_ptr<WaveInput> make_sdl_wave_input() {
    return std::make_unique<SdlInput>();
}
std::unique_ptr<WaveOutput> make_sdl_wave_output() {
    return std::make_unique<SdlOutput>();
}

}  // namespace platform
