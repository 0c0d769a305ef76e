#include "platform/sound/wave_file.h"

#include "platform/sound/riff_walker.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string format_text(const WaveFormat& f) {
    return std::to_string(f.rate) + " Hz " + std::to_string(f.bits) + " bit " +
           std::to_string(f.channels) + " ch";
}

class WavInputPort : public WavePort {
  public:
    explicit WavInputPort(std::string path) : path_(std::move(path)) {}

    bool begin(const WaveFormat& format, std::string* error) override {
        WavFileInfo info;
        if (!read_wav_info(path_, &info, error))
            return false;
        if (info.format != format) {
            *error = path_ + " is " + format_text(info.format) + ", the device asked for " +
                     format_text(format);
            return false;
        }
        file_.reset(std::fopen(path_.c_str(), "rb"));
        if (!file_ || std::fseek(file_.get(), long(info.data_offset), SEEK_SET) != 0) {
            *error = "cannot read " + path_;
            return false;
        }
        left_ = info.data_size;
        return true;
    }

    std::uint32_t read(std::uint8_t* out, std::uint32_t count) override {
        if (!file_)
            return 0;
        std::uint32_t want = left_ < count ? std::uint32_t(left_) : count;
        std::uint32_t got = want ? std::uint32_t(std::fread(out, 1, want, file_.get())) : 0;
        left_ -= got;
        return got;
    }

    void end() override { file_.reset(); }

  private:
    std::string path_;
    FilePtr file_;
    std::uint64_t left_ = 0;
};

class WavOutputPort : public WavePort {
  public:
    explicit WavOutputPort(std::string path) : path_(std::move(path)) {}

    bool begin(const WaveFormat& format, std::string* error) override {
        file_.reset(std::fopen(path_.c_str(), "wb"));
        if (!file_) {
            *error = "cannot create " + path_;
            return false;
        }
        format_ = format;
        size_ = 0;
        write_header();
        return true;
    }

    void write(const std::uint8_t* bytes, std::uint32_t count) override {
        // A WAV file ends at 4 GiB; summed in 64 bits so that the test cannot wrap.
        if (!file_ || std::uint64_t(size_) + count > 0xFFFFFF00u)
            return;
        std::fseek(file_.get(), 0, SEEK_END);
        std::fwrite(bytes, 1, count, file_.get());
        size_ += count;
        write_header();
    }

    void end() override {
        if (file_)
            write_header();
        file_.reset();
    }

  private:
    void write_header() {
        std::uint8_t h[44];
        std::memcpy(h, "RIFF", 4);
        put32(h + 4, 36 + size_);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(h + 16, 16);
        put16(h + 20, 1);
        put16(h + 22, std::uint16_t(format_.channels));
        put32(h + 24, std::uint32_t(format_.rate));
        put32(h + 28, std::uint32_t(format_.rate * format_.block_align()));
        put16(h + 32, std::uint16_t(format_.block_align()));
        put16(h + 34, std::uint16_t(format_.bits));
        std::memcpy(h + 36, "data", 4);
        put32(h + 40, size_);
        std::fseek(file_.get(), 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, file_.get());
        std::fflush(file_.get());
    }

    std::string path_;
    FilePtr file_;
    WaveFormat format_;
    std::uint32_t size_ = 0;
};

}  // namespace

namespace {

// A host file as the RIFF walker reads it.
class StdioRiffSource : public RiffSource {
  public:
    StdioRiffSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    std::uint32_t read(void* destination, std::uint32_t n) override {
        return std::uint32_t(std::fread(destination, 1, n, file_));
    }
    bool seek(std::uint64_t position) override {
        return position <= std::uint64_t(LONG_MAX) &&
               std::fseek(file_, long(position), SEEK_SET) == 0;
    }
    std::uint64_t tell() override {
        long at = std::ftell(file_);
        return at < 0 ? 0 : std::uint64_t(at);
    }
    std::uint64_t size() override { return size_; }

  private:
    std::FILE* file_;
    std::uint64_t size_;
};

}  // namespace

bool read_wav_info(const std::string& host_path, WavFileInfo* info, std::string* error) {
    FilePtr file(std::fopen(host_path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + host_path;
        return false;
    }
    std::fseek(file.get(), 0, SEEK_END);
    long end = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    std::uint8_t riff[12];
    if (end < 12 || std::fread(riff, 1, 12, file.get()) != 12 ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        *error = host_path + " is not a RIFF WAVE file";
        return false;
    }
    StdioRiffSource source(file.get(), std::uint64_t(end));
    bool have_format = false;
    RiffChunkHead head;
    // Chunks are walked by their sizes, each checked against the file's real size;
    // odd sizes are followed by RIFF's pad byte.
    while (read_riff_chunk_head(source, &head)) {
        std::uint64_t available = std::uint64_t(end) - head.body;
        if (head.is("fmt ")) {
            std::uint8_t fmt[16];
            if (head.size < 16 || available < 16 || std::fread(fmt, 1, 16, file.get()) != 16) {
                *error = host_path + ": short format chunk";
                return false;
            }
            if (le16(fmt) != 1) {
                *error = host_path + ": not PCM (format tag " + std::to_string(le16(fmt)) + ")";
                return false;
            }
            info->format.channels = le16(fmt + 2);
            info->format.rate = int(le32(fmt + 4));
            info->format.bits = le16(fmt + 14);
            if (!info->format.valid()) {
                *error = host_path + ": unsupported PCM format " + format_text(info->format);
                return false;
            }
            have_format = true;
        } else if (head.is("data")) {
            if (!have_format) {
                *error = host_path + ": data before format";
                return false;
            }
            std::uint64_t align = std::uint64_t(info->format.block_align());
            std::uint64_t data = head.size < available ? head.size : available;
            info->data_offset = head.body;
            info->data_size = data - data % align;
            return true;
        }
        if (!skip_riff_chunk(source, head, RiffPadding::word))
            break;
    }
    *error = host_path + (have_format ? ": no data chunk" : ": no format chunk");
    return false;
}

std::unique_ptr<WavePort> make_wav_input_port(const std::string& host_path) {
    return std::make_unique<WavInputPort>(host_path);
}

std::unique_ptr<WavePort> make_wav_output_port(const std::string& host_path) {
    return std::make_unique<WavOutputPort>(host_path);
}

}  // namespace platform
