#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/device_config.h"
#include "platform/sound/wave_device.h"
#include "platform/sound/wave_file.h"
#include "platform/sound/wave_sdl.h"
#include "tests/support/signals.h"
#include "tests/support/temp_device.h"

namespace {

// Counts the messages of a device; waits for them.
class Listener : public platform::WaveListener {
  public:
    void on_wave(platform::WaveMessage message, platform::WaveBuffer* buffer) override {
        std::lock_guard<std::mutex> guard(mutex_);
        if (message == platform::WaveMessage::open)
            ++opens;
        if (message == platform::WaveMessage::close)
            ++closes;
        if (message == platform::WaveMessage::done)
            done.push_back(buffer);
        changed_.notify_all();
    }
    bool wait_done(size_t count, double seconds = 10) {
        std::unique_lock<std::mutex> guard(mutex_);
        return changed_.wait_for(guard, std::chrono::duration<double>(seconds),
                                 [&] { return done.size() >= count; });
    }
    std::vector<platform::WaveBuffer*> done_buffers() {
        std::lock_guard<std::mutex> guard(mutex_);
        return done;
    }
    int opens = 0;
    int closes = 0;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<platform::WaveBuffer*> done;
};

struct Buffers {
    Buffers(int count, uint32_t size)
        : memory(size_t(count), std::vector<uint8_t>(size)), headers(size_t(count)) {
        for (int i = 0; i < count; ++i) {
            headers[size_t(i)].data = memory[size_t(i)].data();
            headers[size_t(i)].length = size;
        }
    }
    std::vector<std::vector<uint8_t>> memory;
    std::vector<platform::WaveBuffer> headers;
};

// A 16-bit mono WAV file of a ramp.
std::string ramp_wav(uint32_t samples, uint32_t rate) {
    std::vector<s16> ramp(samples);
    for (uint32_t i = 0; i < samples; ++i) ramp[i] = s16(u16(i));
    return test::wav_file(ramp, rate);
}

platform::WaveBackendConfig file_config(const std::string& input, const std::string& output,
                                        bool fast) {
    platform::WaveBackendConfig config;
    config.backend = "file";
    config.options["input"] = input;
    config.options["output"] = output;
    config.options["speed"] = fast ? "fast" : "realtime";
    return config;
}

TEST(FileWaveBackend, MicrophoneGivesTheFileInOrderAndTheTailAtTheEnd) {
    test::TempDevice device;
    const uint32_t samples = 10000;
    test::write_host_file(device.host("mic.wav"), ramp_wav(samples, 8000));
    auto backend = platform::make_wave_backend(file_config("mic.wav", "", true));
    auto mic = backend->make_input();
    Listener listener;
    ASSERT_NE(mic->open(platform::WaveFormat{3, 16, 8000}, &listener),
              platform::wave_ok);  // no format a device has
    ASSERT_EQ(mic->open(platform::WaveFormat{1, 16, 8000}, &listener), platform::wave_ok);
    EXPECT_EQ(listener.opens, 1);
    Buffers buffers(3, 3200);
    std::vector<uint8_t> captured;
    for (auto& header : buffers.headers) ASSERT_EQ(mic->add_buffer(&header), platform::wave_ok);
    ASSERT_EQ(mic->start(), platform::wave_ok);
    // 20000 bytes: six full buffers of 3200 and a last one of 800, requeued as
    // they come back.
    size_t taken = 0;
    while (captured.size() < samples * 2) {
        ASSERT_TRUE(listener.wait_done(taken + 1)) << captured.size();
        platform::WaveBuffer* buffer = listener.done_buffers()[taken++];
        captured.insert(captured.end(), buffer->data, buffer->data + buffer->recorded);
        buffer->done = false;
        ASSERT_EQ(mic->add_buffer(buffer), platform::wave_ok);
    }
    EXPECT_EQ(taken, 7u);
    for (uint32_t i = 0; i < samples; ++i) {
        ASSERT_EQ(captured[2 * i] | captured[2 * i + 1] << 8, int(i & 0xFFFF)) << i;
    }
    EXPECT_EQ(mic->close(), platform::wave_still_playing);
    ASSERT_EQ(mic->reset(), platform::wave_ok);
    ASSERT_EQ(mic->close(), platform::wave_ok);
    EXPECT_EQ(listener.closes, 1);
}

TEST(FileWaveBackend, SpeakerWritesAWavFileOfWhatItPlayed) {
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "real time");
        test::TempDevice device;
        auto backend = platform::make_wave_backend(file_config("", "speaker.wav", fast));
        auto speaker = backend->make_output();
        Listener listener;
        ASSERT_EQ(speaker->open(platform::WaveFormat{2, 8, 8000}, &listener), platform::wave_ok);
        Buffers buffers(2, 800);  // 50 ms each
        for (int b = 0; b < 2; ++b) {
            for (size_t i = 0; i < 800; ++i)
                buffers.memory[size_t(b)][i] = uint8_t(b * 100 + i % 50);
            ASSERT_EQ(speaker->write(&buffers.headers[size_t(b)]), platform::wave_ok);
        }
        ASSERT_TRUE(listener.wait_done(2));
        EXPECT_EQ(listener.done_buffers()[0], &buffers.headers[0]);
        ASSERT_EQ(speaker->close(), platform::wave_ok);
        platform::WavFileInfo info;
        std::string error;
        ASSERT_TRUE(platform::read_wav_info(device.host("speaker.wav"), &info, &error)) << error;
        EXPECT_EQ(info.format, (platform::WaveFormat{2, 8, 8000}));
        ASSERT_EQ(info.data_size, 1600u);
        std::string bytes =
            test::read_host_file(device.host("speaker.wav")).substr(size_t(info.data_offset));
        EXPECT_EQ(uint8_t(bytes[0]), 0);
        EXPECT_EQ(uint8_t(bytes[800 + 49]), 149);
    }
}

TEST(FileWaveBackend, ResetHandsBackEveryQueuedBuffer) {
    test::TempDevice device;
    auto backend = platform::make_wave_backend(file_config("", "", false));
    auto speaker = backend->make_output();
    Listener listener;
    ASSERT_EQ(speaker->open(platform::WaveFormat{1, 16, 8000}, &listener), platform::wave_ok);
    ASSERT_EQ(speaker->pause(), platform::wave_ok);
    Buffers buffers(4, 16000);  // a second each: far from played
    for (auto& header : buffers.headers) ASSERT_EQ(speaker->write(&header), platform::wave_ok);
    ASSERT_EQ(speaker->reset(), platform::wave_ok);
    ASSERT_TRUE(listener.wait_done(4, 0.1));
    ASSERT_EQ(speaker->close(), platform::wave_ok);
}

TEST(NullWaveBackend, MicrophoneGivesSilenceInRealTime) {
    platform::WaveBackendConfig config;
    config.backend = "null";
    auto mic = platform::make_wave_backend(config)->make_input();
    Listener listener;
    ASSERT_EQ(mic->open(platform::WaveFormat{1, 8, 8000}, &listener), platform::wave_ok);
    Buffers buffers(2, 400);  // 50 ms each
    for (auto& b : buffers.memory) std::fill(b.begin(), b.end(), uint8_t(7));
    for (auto& header : buffers.headers) ASSERT_EQ(mic->add_buffer(&header), platform::wave_ok);
    ASSERT_EQ(mic->start(), platform::wave_ok);
    ASSERT_TRUE(listener.wait_done(2));
    for (auto& b : buffers.memory) EXPECT_EQ(std::count(b.begin(), b.end(), uint8_t(128)), 400);
    ASSERT_EQ(mic->close(), platform::wave_ok);
}

TEST(WaveBackend, DeviceConfigurationChoosesTheFileMicrophone) {
    test::TempDevice device;
    test::write_host_file(device.host("mic.wav"), ramp_wav(800, 8000));
    test::write_host_file(device.host("device.ini"),
                          "[audio]\nbackend = file\ninput = mic.wav\nspeed = fast\n");
    platform::reload_device_config();
    auto mic = platform::make_wave_input();
    Listener listener;
    ASSERT_EQ(mic->open(platform::WaveFormat{1, 16, 8000}, &listener), platform::wave_ok)
        << platform::wave_error_text();
    Buffers buffers(1, 3200);
    ASSERT_EQ(mic->add_buffer(&buffers.headers[0]), platform::wave_ok);
    ASSERT_EQ(mic->start(), platform::wave_ok);
    ASSERT_TRUE(listener.wait_done(1));
    EXPECT_EQ(buffers.headers[0].recorded, 1600u);
    ASSERT_EQ(mic->close(), platform::wave_ok);
    platform::reload_device_config();
}

// The real backend, on SDL's dummy driver (no sound hardware needed).
TEST(SdlWaveBackend, DummyDriverPlaysAndFailsClearlyWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto speaker = platform::make_sdl_wave_output();
        Listener listener;
        ASSERT_EQ(speaker->open(platform::WaveFormat{1, 16, 22050}, &listener), platform::wave_ok)
            << platform::wave_error_text();
        EXPECT_EQ(listener.opens, 1);
        Buffers buffers(2, 4410);
        for (auto& header : buffers.headers) ASSERT_EQ(speaker->write(&header), platform::wave_ok);
        EXPECT_EQ(speaker->set_volume(0x80008000u), platform::wave_ok);
        ASSERT_TRUE(listener.wait_done(2));
        ASSERT_EQ(speaker->close(), platform::wave_ok);
        EXPECT_EQ(listener.closes, 1);
    }
    {
        auto mic = platform::make_sdl_wave_input();
        Listener listener;
        int result = mic->open(platform::WaveFormat{1, 16, 22050}, &listener);
        if (result == platform::wave_ok) {
            Buffers buffers(1, 4410);
            ASSERT_EQ(mic->add_buffer(&buffers.headers[0]), platform::wave_ok);
            ASSERT_EQ(mic->start(), platform::wave_ok);
            EXPECT_TRUE(listener.wait_done(1));
            ASSERT_EQ(mic->reset(), platform::wave_ok);
            ASSERT_EQ(mic->close(), platform::wave_ok);
        } else {
            EXPECT_FALSE(platform::wave_error_text().empty());
        }
    }
    // A driver that is not there: a clear failure at once, no hang.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        auto speaker = platform::make_sdl_wave_output();
        Listener listener;
        EXPECT_NE(speaker->open(platform::WaveFormat{1, 16, 22050}, &listener), platform::wave_ok);
        EXPECT_FALSE(platform::wave_error_text().empty());
        EXPECT_EQ(listener.opens, 0);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
