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
    const std::string mono_16 = fmt_chunk(1, 1, 8000, 16);
    // A data chunk that claims size bytes and holds data.
    const auto data_of = [&data](uint32_t size) { return "data" + le32(size) + data; };
    // A list chunk of 3 bytes and its pad byte.
    const std::string list = "LIST" + le32(3) + "abc" + std::string(1, '\0');
    // clang-format off
    const Case cases[] = {
        {"mono 16", riff(fmt_chunk(1, 1, 22050, 16) + data_of(1000)), true, {1, 16, 22050}, 1000},
        {"stereo 8 after a list chunk", riff(list + fmt_chunk(1, 2, 8000, 8) + data_of(1000)), true, {2, 8, 8000}, 1000},
        {"data size beyond the file", riff(mono_16 + data_of(0xFFFFFFF0u)), true, {1, 16, 8000}, 1000},
        {"odd data size cut to whole frames", riff(fmt_chunk(1, 2, 8000, 16) + data_of(999)), true, {2, 16, 8000}, 996},
        {"not RIFF", "RIFX" + std::string(40, '\0'), false, {}, 0},
        {"empty", "", false, {}, 0},
        {"ADPCM", riff(fmt_chunk(2, 1, 8000, 4) + data_of(1000)), false, {}, 0},
        {"24 bit", riff(fmt_chunk(1, 1, 8000, 24) + data_of(1000)), false, {}, 0},
        {"no channels", riff(fmt_chunk(1, 0, 8000, 16) + data_of(1000)), false, {}, 0},
        {"data before format", riff("data" + le32(4) + "abcd" + mono_16), false, {}, 0},
        {"short format chunk", riff("fmt " + le32(8) + std::string(8, '\1')), false, {}, 0},
        {"chunk size running off the end", riff(mono_16 + "junk" + le32(0xFFFFFFFFu) + data), false, {}, 0},
    };
    // clang-format on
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
    // clang-format off
    for (Case c : {Case{"pigeon", ""},
                   Case{"file", ""},
                   Case{"file", "missing.wav"}}) {
        // clang-format on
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

namespace {

// A PCM WAV file of frames frames, every sample at one level: the byte for
// 8-bit files, the 16-bit value otherwise.
std::string level_wav(const platform::WaveFormat& f, uint32_t frames, int level) {
    std::string data;
    for (uint32_t i = 0; i < frames * uint32_t(f.channels); ++i)
        data += f.bits == 8 ? std::string(1, char(level)) : le16(uint16_t(level));
    return riff(fmt_chunk(1, uint16_t(f.channels), uint32_t(f.rate), uint16_t(f.bits)) + "data" +
                le32(uint32_t(data.size())) + data);
}

// Everything the microphone port gives, read in pieces of the given size.
std::vector<uint8_t> read_all(platform::WavePort& port, uint32_t piece) {
    std::vector<uint8_t> out, buffer(piece);
    while (uint32_t n = port.read(buffer.data(), piece))
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    return out;
}

TEST(WavInputPort, AnyPcmFileIsConvertedToTheFormatAskedFor) {
    test::TempDevice device;
    const platform::WaveFormat asked{1, 16, 44100};
    const struct Case {
        const char* name;
        platform::WaveFormat file;
        int level;     // of the file's samples
        int expected;  // of the converted 16-bit samples
    } cases[] = {
        {"16 kHz mono", {1, 16, 16000}, 8000, 8000},
        {"22.05 kHz stereo", {2, 16, 22050}, -4000, -4000},
        {"8 kHz 8-bit", {1, 8, 8000}, 192, 16384},
        {"44.1 kHz 8-bit stereo", {2, 8, 44100}, 64, -16384},
        {"the format itself", {1, 16, 44100}, 1234, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_host_file(device.host("mic.wav"),
                              level_wav(c.file, uint32_t(c.file.rate), c.level));
        auto port = platform::make_wav_input_port(device.host("mic.wav"));
        std::string error;
        ASSERT_TRUE(port->begin(asked, &error)) << error;
        std::vector<uint8_t> bytes = read_all(*port, 3000);
        port->end();
        // One second of the file is one second of the asked format.
        ASSERT_EQ(bytes.size() % 2, 0u);
        EXPECT_NEAR(double(bytes.size()) / 2, 44100, 64);
        // The level holds away from the ends, where the resampler rings.
        for (size_t i = 2000; i + 2000 < bytes.size() / 2; i += 997)
            ASSERT_NEAR(int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8), c.expected, 64) << i;
    }
}

TEST(WavOutputPort, EachOpeningAppendsInTheFormatOfTheFirst) {
    test::TempDevice device;
    const std::string path = device.host("speaker.wav");
    auto play = [&](const platform::WaveFormat& format, const std::vector<uint8_t>& bytes) {
        auto port = platform::make_wav_output_port(path);
        std::string error;
        ASSERT_TRUE(port->begin(format, &error)) << error;
        port->write(bytes.data(), uint32_t(bytes.size()));
        port->end();
    };
    const platform::WaveFormat first{1, 16, 8000};
    play(first, std::vector<uint8_t>(1600, 0x11));                              // 0.1 s
    play(first, std::vector<uint8_t>(800, 0x22));                               // 0.05 s
    play(platform::WaveFormat{2, 8, 16000}, std::vector<uint8_t>(6400, 0xC0));  // 0.2 s
    platform::WavFileInfo info;
    std::string error;
    ASSERT_TRUE(platform::read_wav_info(path, &info, &error)) << error;
    EXPECT_EQ(info.format, first);
    EXPECT_NEAR(double(info.data_size) / 16000, 0.35, 0.01);
    std::string data = test::read_host_file(path).substr(size_t(info.data_offset));
    EXPECT_EQ(data.size(), info.data_size);
    EXPECT_EQ(data.substr(0, 1600), std::string(1600, '\x11'));
    EXPECT_EQ(data.substr(1600, 800), std::string(800, '\x22'));
    // The 8-bit stereo sound converted: level 0xC0 is 16384 in 16 bits.
    const size_t middle = 2400 + 1600;
    EXPECT_NEAR(int16_t(uint8_t(data[middle]) | uint8_t(data[middle + 1]) << 8), 16384, 64);

    // A file that is no WAV of ours is made afresh.
    test::write_host_file(path, "not a wave file");
    play(platform::WaveFormat{2, 8, 16000}, std::vector<uint8_t>(64, 0x80));
    ASSERT_TRUE(platform::read_wav_info(path, &info, &error)) << error;
    EXPECT_EQ(info.format, (platform::WaveFormat{2, 8, 16000}));
    EXPECT_EQ(info.data_size, 64u);
}

}  // namespace
