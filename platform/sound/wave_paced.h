#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/wave_device.h"
#include "platform/sound/wave_queue.h"
#include "platform/system/mutex.h"

namespace platform {

// Where a paced device's bytes come from or go to (a WAV file, nothing).
class WavePort {
  public:
    virtual ~WavePort() = default;
    // Prepares for the format; false with a reason in error when it cannot.
    [[nodiscard]] virtual bool begin(const WaveFormat& format, std::string* error) = 0;
    // Input: up to count bytes into out; 0 at the end of the source.
    virtual std::uint32_t read(std::uint8_t* out, std::uint32_t count) {
        (void)out;
        (void)count;
        return 0;
    }
    // Output: count bytes that were played.
    virtual void write(const std::uint8_t* bytes, std::uint32_t count) {
        (void)bytes;
        (void)count;
    }
    virtual void end() {}
};

// A microphone or speaker driven by a thread of its own that moves bytes between
// the queued buffers and a port, either at the format's byte rate (real time) or
// as fast as the buffers allow.
class PacedWaveDevice {
  public:
    PacedWaveDevice(std::unique_ptr<WavePort> port, bool input, bool realtime);
    ~PacedWaveDevice();

    [[nodiscard]] int open(const WaveFormat& format, WaveListener* listener);
    [[nodiscard]] int add(WaveBuffer* buffer);
    [[nodiscard]] int set_running(bool running);
    [[nodiscard]] int reset();
    [[nodiscard]] int close();

  private:
    void run();
    void move_input(std::uint32_t count);
    void move_output(std::uint32_t count);

    std::unique_ptr<WavePort> port_;
    const bool input_;
    const bool realtime_;
    WaveQueue queue_;
    Mutex mutex_;
    std::condition_variable changed_;
    bool open_ GUARDED_BY(mutex_) = false;
    bool running_ GUARDED_BY(mutex_) = false;
    bool quit_ GUARDED_BY(mutex_) = false;
    // Set by open() before the device thread starts, then the device thread's own.
    WaveFormat format_;
    bool source_ended_ = false;
    std::vector<std::uint8_t> scratch_;
    std::thread thread_;
};

class PacedWaveInput : public WaveInput {
  public:
    PacedWaveInput(std::unique_ptr<WavePort> port, bool realtime)
        : device_(std::move(port), true, realtime) {}
    [[nodiscard]] int open(const WaveFormat& format, WaveListener* listener) override {
        return device_.open(format, listener);
    }
    [[nodiscard]] int add_buffer(WaveBuffer* buffer) override { return device_.add(buffer); }
    [[nodiscard]] int start() override { return device_.set_running(true); }
    [[nodiscard]] int stop() override { return device_.set_running(false); }
    [[nodiscard]] int reset() override { return device_.reset(); }
    [[nodiscard]] int close() override { return device_.close(); }

  private:
    PacedWaveDevice device_;
};

class PacedWaveOutput : public WaveOutput {
  public:
    PacedWaveOutput(std::unique_ptr<WavePort> port, bool realtime)
        : device_(std::move(port), false, realtime) {}
    [[nodiscard]] int open(const WaveFormat& format, WaveListener* listener) override;
    [[nodiscard]] int write(WaveBuffer* buffer) override { return device_.add(buffer); }
    [[nodiscard]] int pause() override { return device_.set_running(false); }
    [[nodiscard]] int restart() override { return device_.set_running(true); }
    [[nodiscard]] int reset() override { return device_.reset(); }
    [[nodiscard]] int close() override { return device_.close(); }
    [[nodiscard]] int set_volume(std::uint32_t) override { return wave_ok; }

  private:
    PacedWaveDevice device_;
};

// A port that gives silence and swallows what is played.
std::unique_ptr<WavePort> make_null_port();

}  // namespace platform
