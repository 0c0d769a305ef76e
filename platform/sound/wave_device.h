#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Waveform audio: a microphone (WaveInput) and a speaker (WaveOutput) that take
// queued buffers, fill or play them in order and hand them back as done. Each
// device tells its listener (the owning thread) when it has opened, when a buffer
// is done and when it has closed; the listener may be called from any thread and
// only queues the message for its own thread.
//
// Backends: "sdl" (the machine's real devices through SDL2), "file" (a WAV file
// as the microphone, a WAV file receiving what the speaker plays), "null"
// (silence in, nothing out). Tests install their own through set_wave_backend.
namespace platform {

// Results of device calls: 0 is success; the others are logged by the callers.
enum WaveResult : int {
    wave_ok = 0,
    wave_error = 1,
    wave_bad_device = 2,
    wave_invalid_handle = 5,
    wave_no_driver = 6,
    wave_no_memory = 7,
    wave_bad_format = 32,
    wave_still_playing = 33,
};

// PCM: 8-bit unsigned or 16-bit signed little-endian, interleaved.
struct WaveFormat {
    int channels = 0;
    int bits = 0;
    int rate = 0;

    int block_align() const { return ((bits + 7) / 8) * channels; }
    bool valid() const {
        return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 1000 &&
               rate <= 192000;
    }
    bool operator==(const WaveFormat& o) const {
        return channels == o.channels && bits == o.bits && rate == o.rate;
    }
    bool operator!=(const WaveFormat& o) const { return !(*this == o); }
};

// One buffer handed to a device. The owner keeps the memory; the device holds the
// pointer from add_buffer/write until it hands the buffer back as done.
struct WaveBuffer {
    std::uint8_t* data = nullptr;
    // Input: the room; output: the bytes to play.
    std::uint32_t length = 0;
    // Input: the bytes captured when the buffer came back.
    std::uint32_t recorded = 0;
    // Set by the device (with release order) when it hands the buffer back; the
    // owner clears it before queueing the buffer again.
    std::atomic<bool> done{false};
    // Free for the owner.
    std::uint32_t user = 0;
};

enum class WaveMessage { open, done, close };

class WaveListener {
  public:
    virtual ~WaveListener() = default;
    // Called on any thread, never while the device waits for the listener's own
    // thread; buffer is set for done only.
    virtual void on_wave(WaveMessage message, WaveBuffer* buffer) = 0;
};

// A microphone. Every call returns a WaveResult.
class WaveInput {
  public:
    virtual ~WaveInput() = default;
    // Opens with the format; the open message follows (possibly later, from the
    // device's thread). A device that cannot open sends nothing.
    [[nodiscard]] virtual int open(const WaveFormat& format, WaveListener* listener) = 0;
    // Queues a buffer to be filled (recorded reset to 0).
    [[nodiscard]] virtual int add_buffer(WaveBuffer* buffer) = 0;
    // Starts or stops capturing; stop hands back the buffer being filled.
    [[nodiscard]] virtual int start() = 0;
    [[nodiscard]] virtual int stop() = 0;
    // Stops and hands back every queued buffer (done, with what it holds).
    [[nodiscard]] virtual int reset() = 0;
    // Closes; fails with wave_still_playing while buffers are queued.
    [[nodiscard]] virtual int close() = 0;
};

// A speaker.
class WaveOutput {
  public:
    virtual ~WaveOutput() = default;
    [[nodiscard]] virtual int open(const WaveFormat& format, WaveListener* listener) = 0;
    // Queues buffer->length bytes to play after those already queued.
    [[nodiscard]] virtual int write(WaveBuffer* buffer) = 0;
    [[nodiscard]] virtual int pause() = 0;
    [[nodiscard]] virtual int restart() = 0;
    // Stops at once and hands back every queued buffer.
    [[nodiscard]] virtual int reset() = 0;
    [[nodiscard]] virtual int close() = 0;
    // Left channel in the low 16 bits, right in the high 16 bits; 0xFFFF is full.
    [[nodiscard]] virtual int set_volume(std::uint32_t volume) = 0;
};

class WaveBackend {
  public:
    virtual ~WaveBackend() = default;
    virtual std::unique_ptr<WaveInput> make_input() = 0;
    virtual std::unique_ptr<WaveOutput> make_output() = 0;
};

// Settings of a backend: its name and its own keys (the [audio] section of the
// device configuration).
struct WaveBackendConfig {
    std::string backend = "sdl";
    std::map<std::string, std::string> options;
};

// The backend for a configuration; an unknown name gives one whose devices fail
// to open (logged).
std::shared_ptr<WaveBackend> make_wave_backend(const WaveBackendConfig& config);

// The [audio] section of device.ini with the environment on top: VELLOMIR_AUDIO names the backend,
// VELLOMIR_AUDIO_INPUT, VELLOMIR_AUDIO_OUTPUT and VELLOMIR_AUDIO_SPEED set the
// file backend's "input", "output" and "speed".
WaveBackendConfig wave_backend_config(WaveBackendConfig from_device);

// The backend in use: the one installed by set_wave_backend, else one made from
// the environment. Thread-safe.
std::shared_ptr<WaveBackend> wave_backend();
// Installs a backend (tests); null goes back to the configured one.
void set_wave_backend(std::shared_ptr<WaveBackend> backend);

// Devices of the backend in use.
std::unique_ptr<WaveInput> make_wave_input();
std::unique_ptr<WaveOutput> make_wave_output();

}  // namespace platform

namespace platform {

// Why the last open on this thread failed, for the caller's log line.
std::string wave_error_text();
// Sets that reason; the backends call it where an open fails.
void set_wave_error(const std::string& text);

}  // namespace platform
