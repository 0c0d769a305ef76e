#include "platform/sound/wave_file.h"

#include "platform/sound/pcm_converter.h"
#include "platform/sound/riff_walker.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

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

// The size of the header that the output port writes: RIFF, a format chunk of
// 16 bytes and the data chunk's head.
constexpr std::uint64_t kHeaderBytes = 44;

// How much of the source a converting port takes at a time.
constexpr std::uint32_t kChunkBytes = 16384;

class WavInputPort : public WavePort {
  public:
    explicit WavInputPort(std::string path) : path_(std::move(path)) {}

    bool begin(const WaveFormat& format, std::string* error) override {
        WavFileInfo info;
        if (!read_wav_info(path_, &info, error))
            return false;
        converter_.reset();
        flushed_ = false;
        if (info.format != format) {
            // Any PCM file serves: converted as SDL's own microphone converts.
            converter_ = PcmConverter::make(info.format, format, error);
            if (!converter_) {
                *error = path_ + " is " + format_text(info.format) + ", the device asked for " +
                         format_text(format) + ": " + *error;
                return false;
            }
            const std::uint32_t source_block = std::uint32_t(info.format.block_align());
            chunk_.resize(kChunkBytes - kChunkBytes % source_block);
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
        if (!converter_)
            return read_file(out, count);
        std::uint32_t done = 0;
        while (done < count) {
            std::uint32_t got = converter_->get(out + done, count - done);
            done += got;
            if (got > 0)
                continue;
            if (flushed_)
                break;
            std::uint32_t n = read_file(chunk_.data(), std::uint32_t(chunk_.size()));
            if (n == 0 || !converter_->put(chunk_.data(), n)) {
                converter_->flush();
                flushed_ = true;
            }
        }
        return done;
    }

    void end() override {
        file_.reset();
        converter_.reset();
    }

  private:
    std::uint32_t read_file(std::uint8_t* out, std::uint32_t count) {
        std::uint32_t want = left_ < count ? std::uint32_t(left_) : count;
        std::uint32_t got = want ? std::uint32_t(std::fread(out, 1, want, file_.get())) : 0;
        left_ -= got;
        return got;
    }

    std::string path_;
    FilePtr file_;
    std::uint64_t left_ = 0;
    std::unique_ptr<PcmConverter> converter_;
    std::vector<std::uint8_t> chunk_;
    bool flushed_ = false;
};

class WavOutputPort : public WavePort {
  public:
    explicit WavOutputPort(std::string path) : path_(std::move(path)) {}

    bool begin(const WaveFormat& format, std::string* error) override {
        converter_.reset();
        // What an earlier opening left is kept: the file grows by each opening,
        // in the format of the first; sound of another format is converted.
        WavFileInfo info;
        std::string ignored;
        if (read_wav_info(path_, &info, &ignored) && info.data_offset == kHeaderBytes &&
            info.data_size <= 0xFFFFFF00u)
            file_.reset(std::fopen(path_.c_str(), "r+b"));
        else
            file_.reset();
        if (file_) {
            file_format_ = info.format;
            size_ = std::uint32_t(info.data_size);
            if (file_format_ != format) {
                converter_ = PcmConverter::make(format, file_format_, error);
                if (!converter_)
                    return false;
            }
        } else {
            file_.reset(std::fopen(path_.c_str(), "wb"));
            if (!file_) {
                *error = "cannot create " + path_;
                return false;
            }
            file_format_ = format;
            size_ = 0;
        }
        write_header();
        return true;
    }

    void write(const std::uint8_t* bytes, std::uint32_t count) override {
        if (!file_)
            return;
        if (!converter_) {
            append(bytes, count);
            return;
        }
        converter_->put(bytes, count);
        drain();
    }

    void end() override {
        if (converter_) {
            converter_->flush();
            drain();
        }
        if (file_)
            write_header();
        file_.reset();
        converter_.reset();
    }

  private:
    void drain() {
        std::uint8_t out[kChunkBytes];
        while (std::uint32_t n = converter_->get(out, sizeof out)) append(out, n);
    }

    void append(const std::uint8_t* bytes, std::uint32_t count) {
        // A WAV file ends at 4 GiB; summed in 64 bits so that the test cannot wrap.
        if (std::uint64_t(size_) + count > 0xFFFFFF00u)
            return;
        std::fseek(file_.get(), long(kHeaderBytes + size_), SEEK_SET);
        std::fwrite(bytes, 1, count, file_.get());
        size_ += count;
        write_header();
    }

    void write_header() {
        std::uint8_t h[kHeaderBytes];
        std::memcpy(h, "RIFF", 4);
        put32(h + 4, 36 + size_);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(h + 16, 16);
        put16(h + 20, 1);
        put16(h + 22, std::uint16_t(file_format_.channels));
        put32(h + 24, std::uint32_t(file_format_.rate));
        put32(h + 28, std::uint32_t(file_format_.rate * file_format_.block_align()));
        put16(h + 32, std::uint16_t(file_format_.block_align()));
        put16(h + 34, std::uint16_t(file_format_.bits));
        std::memcpy(h + 36, "data", 4);
        put32(h + 40, size_);
        std::fseek(file_.get(), 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, file_.get());
        std::fflush(file_.get());
    }

    std::string path_;
    FilePtr file_;
    WaveFormat file_format_;
    std::uint32_t size_ = 0;
    std::unique_ptr<PcmConverter> converter_;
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
