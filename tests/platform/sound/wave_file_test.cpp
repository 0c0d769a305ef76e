#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/wave_device.h"
#include "platform/sound/wave_file.h"
#include "platform/sound/wave_queue.h"
#include "tests/support/temp_device.h"

namespace {

std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(v >> (8 * i));
    return s;
}
std::string le16(uint16_t v) {
    return std::string{char(v & 0xFF), char(v >> 8)};
}

std::string fmt_chunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    uint16_t align = uint16_t((bits + 7) / 8 * channels);
    return "fmt " + le32(16) + le16(tag) + le16(channels) + le32(rate) + le32(rate * align) +
           le16(align) + le16(bits);
}

std::string riff(const std::string& body) {
    return "RIFF" + le32(uint32_t(4 + body.size())) + "WAVE" + body;
}

// Records the messages a device sends, in order.
class Recorder : public platform::WaveListener {
  public:
    void on_wave(platform::WaveMessage message, platform::WaveBuffer* buffer) override {
        std::lock_guard<std::mutex> guard(mutex);
        messages.push_back({message, buffer});
    }
    std::mutex mutex;
    std::vector<std::pair<platform::WaveMessage, platform::WaveBuffer*>> messages;
};

TEST(WavFileInfo, ReadsPcmAndRefusesWhatIsNot) {
    test::TempDevice device;
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        platform::WaveFormat format;
        uint64_t data_size;
    };
    const std::string data(1000, '\x10');
    const Case cases[] = {
        {"mono 16",
         riff(fmt_chunk(1, 1, 22050, 16) + "data" + le32(1000) + data),
         true,
         {1, 16, 22050},
         1000},
        {"stereo 8 with a list chunk first",
         riff("LIST" + le32(3) + "abc" + std::string(1, '\0') + fmt_chunk(1, 2, 8000, 8) + "data" +
              le32(1000) + data),
         true,
         {2, 8, 8000},
         1000},
        {"data size beyond the file",
         riff(fmt_chunk(1, 1, 8000, 16) + "data" + le32(0xFFFFFFF0u) + data),
         true,
         {1, 16, 8000},
         1000},
        {"odd data size cut to whole frames",
         riff(fmt_chunk(1, 2, 8000, 16) + "data" + le32(999) + data),
         true,
         {2, 16, 8000},
         996},
        {"not RIFF", "RIFX" + std::string(40, '\0'), false, {}, 0},
        {"empty", "", false, {}, 0},
        {"ADPCM", riff(fmt_chunk(2, 1, 8000, 4) + "data" + le32(1000) + data), false, {}, 0},
        {"24 bit", riff(fmt_chunk(1, 1, 8000, 24) + "data" + le32(1000) + data), false, {}, 0},
        {"no channels", riff(fmt_chunk(1, 0, 8000, 16) + "data" + le32(1000) + data), false, {}, 0},
        {"data before format",
         riff("data" + le32(4) + "abcd" + fmt_chunk(1, 1, 8000, 16)),
         false,
         {},
         0},
        {"short format chunk", riff("fmt " + le32(8) + std::string(8, '\1')), false, {}, 0},
        {"chunk size running off the end",
         riff(fmt_chunk(1, 1, 8000, 16) + "junk" + le32(0xFFFFFFFFu) + data),
         false,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = device.host("in.wav");
        test::write_host_file(path, c.bytes);
        platform::WavFileInfo info;
        std::string error;
        ASSERT_EQ(platform::read_wav_info(path, &info, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.data_size, c.data_size);
    }
}

TEST(WaveQueue, FillsAndDrainsBuffersInOrder) {
    Recorder listener;
    platform::WaveQueue queue;
    queue.set_listener(&listener);
    std::vector<uint8_t> a(4), b(4), c(4);
    platform::WaveBuffer ba, bb, bc;
    ba.data = a.data();
    bb.data = b.data();
    bc.data = c.data();
    for (platform::WaveBuffer* x : {&ba, &bb, &bc}) {
        x->length = 4;
        queue.add(x);
    }
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(queue.fill(bytes, 6), 6u);
    EXPECT_TRUE(ba.done);
    EXPECT_FALSE(bb.done);
    EXPECT_EQ(bb.recorded, 2u);
    EXPECT_EQ(queue.front_left(), 2u);
    queue.finish_current();  // a partly filled buffer goes back with what it holds
    EXPECT_TRUE(bb.done);
    queue.return_all();
    EXPECT_TRUE(bc.done);
    EXPECT_EQ(bc.recorded, 0u);
    EXPECT_EQ(queue.fill(bytes, 6), 0u);  // nothing queued: dropped
    ASSERT_EQ(listener.messages.size(), 3u);
    EXPECT_EQ(listener.messages[0].second, &ba);
    EXPECT_EQ(listener.messages[1].second, &bb);
    EXPECT_EQ(listener.messages[2].second, &bc);
    EXPECT_EQ(std::memcmp(a.data(), bytes, 4), 0);
    EXPECT_EQ(b[0], 5);

    // Output: bytes come out across buffer borders, each buffer done when played.
    listener.messages.clear();
    ba.length = 3;
    bb.length = 2;
    queue.add(&ba);
    queue.add(&bb);
    uint8_t out[8] = {};
    EXPECT_EQ(queue.drain(out, 4), 4u);
    EXPECT_EQ(queue.drain(out + 4, 4), 1u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 5);
    EXPECT_EQ(out[4], 6);
    EXPECT_EQ(listener.messages.size(), 2u);
}

TEST(WaveBackend, EnvironmentOverridesTheDeviceConfiguration) {
    setenv("VELLOMIR_AUDIO", "file", 1);
    setenv("VELLOMIR_AUDIO_SPEED", "fast", 1);
    platform::WaveBackendConfig from_device;
    from_device.backend = "sdl";
    from_device.options["input"] = "mic.wav";
    platform::WaveBackendConfig config = platform::wave_backend_config(from_device);
    unsetenv("VELLOMIR_AUDIO");
    unsetenv("VELLOMIR_AUDIO_SPEED");
    EXPECT_EQ(config.backend, "file");
    EXPECT_EQ(config.options["speed"], "fast");
    EXPECT_EQ(config.options["input"], "mic.wav");
}

TEST(WaveBackend, UnknownBackendOrMissingFileFailsToOpen) {
    test::TempDevice device;
    Recorder listener;
    struct Case {
        const char* backend;
        const char* input;
    };
    for (Case c : {Case{"pigeon", ""}, Case{"file", ""}, Case{"file", "missing.wav"}}) {
        SCOPED_TRACE(c.backend);
        platform::WaveBackendConfig config;
        config.backend = c.backend;
        if (*c.input)
            config.options["input"] = c.input;
        auto input = platform::make_wave_backend(config)->make_input();
        EXPECT_NE(input->open(platform::WaveFormat{1, 16, 22050}, &listener), platform::wave_ok);
        EXPECT_FALSE(platform::wave_error_text().empty());
    }
    EXPECT_TRUE(listener.messages.empty());
}

}  // namespace
