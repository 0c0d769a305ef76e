#include "tests/support/fake_wave.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/sound/wave_queue.h"
#include "platform/time/clock.h"

namespace test {

namespace {
class FakeInput;
class FakeOutput;
}  // namespace

struct FakeWaveBackend::State {
    mutable std::mutex mutex;
    FakeWaveScript input_script;
    FakeWaveScript output_script;
    FakeSignal signal = FakeSignal::ramp;
    double hertz = 440;
    double amplitude = 8000;
    std::uint64_t generated = 0;  // samples, all channels counted
    FakeInput* input = nullptr;
    FakeOutput* output = nullptr;
    int input_opens = 0;
    int output_opens = 0;
    bool auto_output = true;
    std::vector<PlayedSegment> played;
    std::uint32_t volume = 0xFFFFFFFFu;
};

namespace {

using State = FakeWaveBackend::State;

// What the fake microphone and speaker both keep: the script they were made
// with, the format they are open in, their queue of buffers and how far they
// have followed the clock. Used with the state's mutex held.
class FakeDevice {
  public:
    platform::WaveQueue queue;
    bool is_open = false;

  protected:
    explicit FakeDevice(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // What an open in format gets from the script and the device: wave_ok when
    // it may go ahead.
    int open_refusal(const platform::WaveFormat& format) const {
        if (script_.open_result != platform::wave_ok)
            return script_.open_result;
        if (is_open || !format.valid())
            return platform::wave_bad_format;
        return platform::wave_ok;
    }

    // Opens in format and tells the listener so, unless the script holds the
    // open message back for the test to send.
    void open_device(const platform::WaveFormat& format, platform::WaveListener* listener) {
        is_open = true;
        format_ = format;
        queue.set_listener(listener);
        if (!script_.hold_open_message)
            queue.post(platform::WaveMessage::open);
    }

    // Queues a buffer, empty and not done, for the device to fill or play.
    int add(platform::WaveBuffer* buffer) {
        if (!is_open)
            return platform::wave_invalid_handle;
        buffer->done.store(false);
        buffer->recorded = 0;
        queue.add(buffer);
        return platform::wave_ok;
    }

    // Closes unless a buffer is still queued; the listener hears of it last.
    int close_device() {
        if (!is_open)
            return platform::wave_invalid_handle;
        if (queue.size() > 0)
            return platform::wave_still_playing;
        is_open = false;
        queue.post(platform::WaveMessage::close);
        queue.set_listener(nullptr);
        return platform::wave_ok;
    }

    // Counts the clock from now on; a part of a frame left over from before
    // still counts.
    void start_clock() { last_tick_ = platform::tick_count(); }

    // Whole frames of the open format that the clock moved on since the last
    // look; the remainder (in frame-milliseconds) is carried to the next one.
    std::uint32_t due_frames() {
        std::uint32_t now = platform::tick_count();
        std::uint32_t elapsed = now - last_tick_;
        last_tick_ = now;
        carry_ += std::uint64_t(elapsed) * std::uint64_t(format_.rate);
        std::uint64_t frames = carry_ / 1000;
        carry_ %= 1000;
        return std::uint32_t(frames);
    }

    std::shared_ptr<State> state_;
    FakeWaveScript script_;
    platform::WaveFormat format_;

  private:
    std::uint32_t last_tick_ = 0;
    std::uint64_t carry_ = 0;
};

class FakeInput : public platform::WaveInput, public FakeDevice {
  public:
    explicit FakeInput(std::shared_ptr<State> state) : FakeDevice(std::move(state)) {
        std::lock_guard<std::mutex> guard(state_->mutex);
        script_ = state_->input_script;
        state_->input = this;
    }
    ~FakeInput() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (state_->input == this)
            state_->input = nullptr;
        queue.set_listener(nullptr);
    }

    int open(const platform::WaveFormat& format, platform::WaveListener* listener) override {
        {
            std::lock_guard<std::mutex> guard(state_->mutex);
            if (int refused = open_refusal(format); refused != platform::wave_ok)
                return refused;
            ++state_->input_opens;
            open_device(format, listener);
        }
        if (script_.open_lingers_ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(script_.open_lingers_ms));
        }
        return platform::wave_ok;
    }
    int add_buffer(platform::WaveBuffer* buffer) override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return add(buffer);
    }
    int start() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (!is_open)
            return platform::wave_invalid_handle;
        if (script_.start_result != platform::wave_ok)
            return script_.start_result;
        started = true;
        start_clock();
        return platform::wave_ok;
    }
    int stop() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (!is_open)
            return platform::wave_invalid_handle;
        started = false;
        queue.finish_current();
        return platform::wave_ok;
    }
    int reset() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (!is_open)
            return platform::wave_invalid_handle;
        started = false;
        queue.return_all();
        return platform::wave_ok;
    }
    int close() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return close_device();
    }

    // With the state's mutex held.
    void send_open() {
        if (is_open)
            queue.post(platform::WaveMessage::open);
    }
    int complete(int count) {
        int done = 0;
        while (done < count && started && queue.size() > 0) {
            std::uint32_t room = queue.front_left();
            std::vector<std::uint8_t> bytes(room);
            generate(bytes);
            queue.fill(bytes.data(), room);
            ++done;
        }
        return done;
    }

    // With the state's mutex held.
    int follow_clock() {
        if (!started)
            return 0;
        std::uint32_t frames = due_frames();
        std::vector<std::uint8_t> bytes(size_t(frames) * size_t(format_.block_align()));
        generate(bytes);
        return fill_counting(bytes);
    }

    bool started = false;

  private:
    int fill_counting(const std::vector<std::uint8_t>& bytes) {
        int done = 0;
        std::uint32_t at = 0;
        while (at < bytes.size() && queue.size() > 0) {
            std::uint32_t room = queue.front_left();
            std::uint32_t n =
                std::uint32_t(bytes.size()) - at < room ? std::uint32_t(bytes.size()) - at : room;
            queue.fill(bytes.data() + at, n);
            at += n;
            if (n == room)
                ++done;
        }
        return done;
    }

    void generate(std::vector<std::uint8_t>& bytes) {
        const int width = format_.bits / 8;
        for (std::size_t i = 0; i + width <= bytes.size(); i += width) {
            std::uint64_t k = state_->generated++;
            int value = 0;
            switch (state_->signal) {
                case FakeSignal::ramp:
                    value = width == 2 ? int(std::int16_t(std::uint16_t(k))) : int(k & 0xFF) - 128;
                    break;
                case FakeSignal::sine: {
                    double frame = double(k / std::uint64_t(format_.channels));
                    double v = state_->amplitude * std::sin(2 * 3.14159265358979323846 *
                                                            state_->hertz * frame / format_.rate);
                    value = width == 2 ? int(std::lround(v)) : int(std::lround(v / 256));
                    break;
                }
                case FakeSignal::silence:
                    break;
            }
            if (width == 2) {
                bytes[i] = std::uint8_t(value & 0xFF);
                bytes[i + 1] = std::uint8_t((value >> 8) & 0xFF);
            } else {
                bytes[i] = std::uint8_t(value + 128);
            }
        }
    }
};

class FakeOutput : public platform::WaveOutput, public FakeDevice {
  public:
    explicit FakeOutput(std::shared_ptr<State> state) : FakeDevice(std::move(state)) {
        std::lock_guard<std::mutex> guard(state_->mutex);
        script_ = state_->output_script;
        state_->output = this;
    }
    ~FakeOutput() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (state_->output == this)
            state_->output = nullptr;
        queue.set_listener(nullptr);
    }

    int open(const platform::WaveFormat& format, platform::WaveListener* listener) override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (int refused = open_refusal(format); refused != platform::wave_ok)
            return refused;
        paused = false;
        ++state_->output_opens;
        state_->played.push_back(PlayedSegment{format, {}});
        segment_ = state_->played.size() - 1;
        start_clock();
        open_device(format, listener);
        return platform::wave_ok;
    }
    int write(platform::WaveBuffer* buffer) override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        int result = add(buffer);
        if (result == platform::wave_ok && state_->auto_output && !paused)
            play(1 << 30);
        return result;
    }
    int pause() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (!is_open)
            return platform::wave_invalid_handle;
        paused = true;
        return platform::wave_ok;
    }
    int restart() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (!is_open)
            return platform::wave_invalid_handle;
        if (script_.start_result != platform::wave_ok)
            return script_.start_result;
        paused = false;
        if (state_->auto_output)
            play(1 << 30);
        return platform::wave_ok;
    }
    int reset() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (!is_open)
            return platform::wave_invalid_handle;
        queue.return_all();
        return platform::wave_ok;
    }
    int close() override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return close_device();
    }
    int set_volume(std::uint32_t volume) override {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (!is_open)
            return platform::wave_invalid_handle;
        state_->volume = volume;
        return platform::wave_ok;
    }

    // With the state's mutex held: plays up to count whole buffers.
    int play(int count) {
        int done = 0;
        while (done < count && queue.size() > 0) {
            play_bytes(queue.front_left());
            ++done;
        }
        return done;
    }

    // With the state's mutex held: plays what the clock moved on.
    int follow_clock() {
        std::uint32_t frames = due_frames();
        if (!is_open || paused || state_->auto_output)
            return 0;
        std::uint32_t bytes = frames * std::uint32_t(format_.block_align());
        int done = 0;
        while (bytes > 0 && queue.size() > 0) {
            std::uint32_t left = queue.front_left();
            std::uint32_t n = bytes < left ? bytes : left;
            play_bytes(n);
            bytes -= n;
            if (n == left)
                ++done;
        }
        return done;
    }

    bool paused = false;

  private:
    // Takes count bytes from the front of the queue into the open segment.
    void play_bytes(std::uint32_t count) {
        std::vector<std::uint8_t> bytes(count);
        queue.drain(bytes.data(), count);
        auto& segment = state_->played[segment_].bytes;
        segment.insert(segment.end(), bytes.begin(), bytes.end());
    }

    std::size_t segment_ = 0;
};

}  // namespace

FakeWaveBackend::FakeWaveBackend() : state_(std::make_shared<State>()) {}
FakeWaveBackend::~FakeWaveBackend() = default;

std::unique_ptr<platform::WaveInput> FakeWaveBackend::make_input() {
    return std::make_unique<FakeInput>(state_);
}
std::unique_ptr<platform::WaveOutput> FakeWaveBackend::make_output() {
    return std::make_unique<FakeOutput>(state_);
}

void FakeWaveBackend::script_input(const FakeWaveScript& script) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->input_script = script;
}
void FakeWaveBackend::script_output(const FakeWaveScript& script) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->output_script = script;
}
void FakeWaveBackend::set_signal(FakeSignal signal, double hertz, double amplitude) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->signal = signal;
    state_->hertz = hertz;
    state_->amplitude = amplitude;
}

void FakeWaveBackend::send_open() {
    std::lock_guard<std::mutex> guard(state_->mutex);
    if (state_->input)
        state_->input->send_open();
}
int FakeWaveBackend::complete_input(int count) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->input ? state_->input->complete(count) : 0;
}
int FakeWaveBackend::follow_clock() {
    std::lock_guard<std::mutex> guard(state_->mutex);
    int done = state_->input ? state_->input->follow_clock() : 0;
    return done + (state_->output ? state_->output->follow_clock() : 0);
}
int FakeWaveBackend::input_queued() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->input ? int(state_->input->queue.size()) : 0;
}
bool FakeWaveBackend::input_started() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->input && state_->input->started;
}
int FakeWaveBackend::input_opens() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->input_opens;
}
std::uint64_t FakeWaveBackend::input_generated() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->generated;
}

void FakeWaveBackend::set_auto_output(bool automatic) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->auto_output = automatic;
}
int FakeWaveBackend::complete_output(int count) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->output && !state_->output->paused ? state_->output->play(count) : 0;
}
int FakeWaveBackend::output_queued() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->output ? int(state_->output->queue.size()) : 0;
}
int FakeWaveBackend::output_opens() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->output_opens;
}
bool FakeWaveBackend::output_paused() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->output && state_->output->paused;
}
bool FakeWaveBackend::output_open() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->output && state_->output->is_open;
}
std::uint32_t FakeWaveBackend::output_volume() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->volume;
}
std::vector<PlayedSegment> FakeWaveBackend::played() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->played;
}
std::vector<std::uint8_t> FakeWaveBackend::played_bytes() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    std::vector<std::uint8_t> all;
    for (const PlayedSegment& s : state_->played)
        all.insert(all.end(), s.bytes.begin(), s.bytes.end());
    return all;
}

FakeSound::FakeSound() : backend_(std::make_shared<FakeWaveBackend>()) {
    platform::set_wave_backend(backend_);
}
FakeSound::~FakeSound() {
    platform::set_wave_backend(nullptr);
}

}  // namespace test
