#include <cstdlib>

#include "platform/device/device_config.h"
#include "platform/device/device_root.h"
#include "platform/sound/wave_device.h"
#include "platform/sound/wave_file.h"
#include "platform/sound/wave_paced.h"
#include "platform/sound/wave_sdl.h"
#include "platform/system/mutex.h"

namespace platform {

namespace {

thread_local std::string last_error;

// A port that cannot open: the devices of an unknown or incomplete backend.
class FailingPort : public WavePort {
  public:
    explicit FailingPort(std::string reason) : reason_(std::move(reason)) {}
    bool begin(const WaveFormat&, std::string* error) override {
        *error = reason_;
        return false;
    }

  private:
    std::string reason_;
};

// Reports the port's reason on the opening thread.
class ReportingPort : public WavePort {
  public:
    explicit ReportingPort(std::unique_ptr<WavePort> inner) : inner_(std::move(inner)) {}
    bool begin(const WaveFormat& format, std::string* error) override {
        bool ok = inner_->begin(format, error);
        if (!ok)
            last_error = *error;
        return ok;
    }
    std::uint32_t read(std::uint8_t* out, std::uint32_t count) override {
        return inner_->read(out, count);
    }
    void write(const std::uint8_t* bytes, std::uint32_t count) override {
        inner_->write(bytes, count);
    }
    void end() override { inner_->end(); }

  private:
    std::unique_ptr<WavePort> inner_;
};

std::string option(const WaveBackendConfig& config, const std::string& key) {
    auto it = config.options.find(key);
    return it == config.options.end() ? std::string() : it->second;
}

std::string host_path(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return path;
    return device_root() + "/" + path;
}

class PortBackend : public WaveBackend {
  public:
    using Maker = std::unique_ptr<WavePort> (*)(const std::string&);
    PortBackend(Maker input, std::string input_path, Maker output, std::string output_path,
                bool realtime)
        : input_(input),
          input_path_(std::move(input_path)),
          output_(output),
          output_path_(std::move(output_path)),
          realtime_(realtime) {}

    std::unique_ptr<WaveInput> make_input() override {
        return std::make_unique<PacedWaveInput>(
            std::make_unique<ReportingPort>(input_(input_path_)), realtime_);
    }
    std::unique_ptr<WaveOutput> make_output() override {
        return std::make_unique<PacedWaveOutput>(
            std::make_unique<ReportingPort>(output_(output_path_)), realtime_);
    }

  private:
    Maker input_;
    std::string input_path_;
    Maker output_;
    std::string output_path_;
    bool realtime_;
};

std::unique_ptr<WavePort> null_port(const std::string&) {
    return make_null_port();
}

std::unique_ptr<WavePort> failing_port(const std::string& reason) {
    return std::make_unique<FailingPort>(reason);
}

std::unique_ptr<WavePort> wav_input_or_failing(const std::string& path) {
    if (path.empty())
        return failing_port("file audio: no input file configured");
    return make_wav_input_port(path);
}

std::unique_ptr<WavePort> wav_output_or_null(const std::string& path) {
    if (path.empty())
        return make_null_port();
    return make_wav_output_port(path);
}

class SdlBackend : public WaveBackend {
  public:
    std::unique_ptr<WaveInput> make_input() override { return make_sdl_wave_input(); }
    std::unique_ptr<WaveOutput> make_output() override { return make_sdl_wave_output(); }
};

Mutex backend_mutex;
std::shared_ptr<WaveBackend> installed GUARDED_BY(backend_mutex);

}  // namespace

void set_wave_error(const std::string& text) {
    last_error = text;
}
std::string wave_error_text() {
    return last_error;
}

std::shared_ptr<WaveBackend> make_wave_backend(const WaveBackendConfig& config) {
    bool realtime = option(config, "speed") != "fast";
    if (config.backend == "sdl")
        return std::make_shared<SdlBackend>();
    if (config.backend == "null") {
        return std::make_shared<PortBackend>(null_port, "", null_port, "", true);
    }
    if (config.backend == "file") {
        return std::make_shared<PortBackend>(wav_input_or_failing,
                                             host_path(option(config, "input")), wav_output_or_null,
                                             host_path(option(config, "output")), realtime);
    }
    return std::make_shared<PortBackend>(
        failing_port, "unknown audio backend \"" + config.backend + "\"", failing_port,
        "unknown audio backend \"" + config.backend + "\"", true);
}

WaveBackendConfig wave_backend_config(WaveBackendConfig config) {
    struct Override {
        const char* variable;
        const char* key;
    };
    if (const char* name = std::getenv("VELLOMIR_AUDIO"); name && *name)
        config.backend = name;
    for (Override o :
         {Override{"VELLOMIR_AUDIO_INPUT", "input"}, Override{"VELLOMIR_AUDIO_OUTPUT", "output"},
          Override{"VELLOMIR_AUDIO_SPEED", "speed"}}) {
        if (const char* value = std::getenv(o.variable); value && *value)
            config.options[o.key] = value;
    }
    return config;
}

std::shared_ptr<WaveBackend> wave_backend() {
    MutexLock guard(backend_mutex);
    if (installed)
        return installed;
    WaveBackendConfig from_device;
    if (std::shared_ptr<const DeviceConfig> device = device_config()) {
        from_device.backend = device->audio_backend;
        from_device.options = device->audio_options;
    }
    return make_wave_backend(wave_backend_config(from_device));
}

void set_wave_backend(std::shared_ptr<WaveBackend> backend) {
    MutexLock guard(backend_mutex);
    installed = std::move(backend);
}

std::unique_ptr<WaveInput> make_wave_input() {
    return wave_backend()->make_input();
}
std::unique_ptr<WaveOutput> make_wave_output() {
    return wave_backend()->make_output();
}

}  // namespace platform
