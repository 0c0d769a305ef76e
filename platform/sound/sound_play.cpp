#include "platform/sound/sound_play.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/device/device_fs.h"
#include "platform/sound/wave_device.h"
#include "platform/sound/wave_file.h"

namespace platform {

namespace {

// Wakes the caller when the device hands the sound back.
class DoneListener : public WaveListener {
  public:
    void on_wave(WaveMessage message, WaveBuffer*) override {
        if (message != WaveMessage::done)
            return;
        std::lock_guard<std::mutex> guard(mutex_);
        done_ = true;
        changed_.notify_all();
    }
    bool wait(double seconds) {
        std::unique_lock<std::mutex> guard(mutex_);
        return changed_.wait_for(guard, std::chrono::duration<double>(seconds),
                                 [this] { return done_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
};

bool read_range(const std::string& host, std::uint64_t offset, std::uint64_t size,
                std::vector<std::uint8_t>* bytes) {
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f)
        return false;
    bytes->resize(size_t(size));
    bool ok = std::fseek(f, long(offset), SEEK_SET) == 0 &&
              std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    std::fclose(f);
    return ok;
}

}  // namespace

bool play_sound_sync(const std::wstring& device_path, std::string* error) {
    std::string host;
    if (!host_path(device_path, &host)) {
        *error = "path refused";
        return false;
    }
    WavFileInfo info;
    if (!read_wav_info(host, &info, error))
        return false;
    if (info.data_size > max_sound_bytes) {
        *error = "sound too long";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!read_range(host, info.data_offset, info.data_size, &bytes)) {
        *error = "cannot read the sound";
        return false;
    }
    // Whole frames only.
    bytes.resize(bytes.size() - bytes.size() % size_t(info.format.block_align()));
    if (bytes.empty())
        return true;

    // Declared before the device, which may call the listener and hold the
    // buffer until it is closed.
    DoneListener listener;
    WaveBuffer buffer;
    buffer.data = bytes.data();
    buffer.length = std::uint32_t(bytes.size());
    std::unique_ptr<WaveOutput> speaker = make_wave_output();
    int result = speaker->open(info.format, &listener);
    if (result != wave_ok) {
        *error = "speaker open failed " + std::to_string(result) + " " + wave_error_text();
        return false;
    }
    result = speaker->write(&buffer);
    bool played = false;
    if (result != wave_ok) {
        *error = "speaker write failed " + std::to_string(result);
    } else {
        double seconds =
            double(bytes.size()) / (double(info.format.block_align()) * double(info.format.rate));
        played = listener.wait(seconds + patience_seconds);
        if (!played)
            *error = "the speaker did not hand the sound back";
    }
    // Handing back and closing at the end: the answer is already known.
    (void)speaker->reset();
    (void)speaker->close();
    return played;
}

}  // namespace platform
