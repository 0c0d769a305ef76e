#pragma once

#include <atomic>
#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/filter.h"
#include "audio/graph/writer_status.h"
#include "audio/wav/wav_file_output.h"
#include "audio/wav/wav_header.h"
#include "core/base/types.h"
#include "core/log/log.h"
#include "core/text/text.h"

namespace wav_detail {
// The header's count of samples; PCM has none.
inline u32* fact_samples(WavHeader&) {
    return nullptr;
}
inline u32* fact_samples(WavHeaderADPCM& header) {
    return &header.fact_samples;
}
inline u32* fact_samples(WavHeaderGSM& header) {
    return &header.fact_samples;
}
}  // namespace wav_detail

// The WAV file writers: filter nodes that write every chunk they are given into
// their file and hand it on unchanged, with the status the document polls.
//
// A new file is created by the first chunk whose format the writer can write,
// with that format. When appending, the writer opens the existing file of its
// kind and goes on behind its last whole frame or block (see
// WavFileOutput::continue_behind_data). The sizes in the file are rewritten
// after every second of audio, at each write_through (the document's tick, every
// 0.2 s) that follows new data, at finish() (which the document calls at each
// pause and at the stop) and when the writer goes. A recording whose process is
// killed so keeps every whole frame or block that reached the file by the last
// tick.
//
// The status turns failed for good, and nothing more is written, when the file
// cannot be opened or created, when a write falls short (the whole frames or
// blocks written stay), and at the first chunk the writer cannot write: one of
// another format than the file's, or a first chunk of no format it writes. A
// recording so never loses audio without the document hearing of it.
//
// Threads: the chunks come on the ActiveBuffer thread under the node's lock;
// is_ok and finish take the lock on the GUI thread; bytes_written is read
// without it. Destroyed on the GUI thread once the chain is unlinked.
template <class T, class H>
class FileWriterWAV : public Filter<T>, public WriterStatus {
  public:
    ~FileWriterWAV() override {
        Lock guard(this->lock());
        output_.close();
    }

    void transform(T& out, const T& in) override {
        Lock guard(this->lock());
        out = in;
        if (!ok_ || in.empty())
            return;
        if (!output_.has_file()) {
            if (!set_format(in)) {
                fail("cannot write the format of the first chunk");
                return;
            }
            if (!output_.create(path_, samples_per_unit())) {
                ok_ = false;
                return;
            }
        }
        if (!takes(in)) {
            fail("chunk of another format than the file's");
            return;
        }
        ok_ = output_.write(in.data);
        bytes_written_.store(s32(output_.data_size()), std::memory_order_relaxed);
    }

    bool is_ok() override {
        Lock guard(this->lock());
        return ok_;
    }
    bool file_unlinked() override {
        Lock guard(this->lock());
        return output_.file_unlinked();
    }
    // Sample bytes in the file; the header's data size.
    s32 bytes_written() override { return bytes_written_.load(std::memory_order_relaxed); }
    // Writes the sizes into the file: true when the writer is ok and every byte
    // it was given is in the file with the sizes that count it. Chunks may follow.
    [[nodiscard]] bool finish() override {
        Lock guard(this->lock());
        if (ok_ && output_.has_file())
            ok_ = output_.write_sizes();
        return ok_;
    }

    // The sizes in the file come to count every frame or block written so far.
    // The chunks come whole and are written as they come: nothing is held back.
    void write_through() override {
        Lock guard(this->lock());
        if (ok_ && output_.has_file())
            ok_ = output_.write_new_sizes();
    }

    // A copy of the header as it stands.
    H header() {
        Lock guard(this->lock());
        return header_;
    }

  protected:
    // name: the class, for log lines.
    FileWriterWAV(const std::wstring& path, const char* name)
        : header_(),
          output_(header_, wav_detail::fact_samples(header_), name),
          path_(path),
          name_(name) {}

    // Called by each kind's constructor once it is complete, so that the
    // kind's own checks are the ones that run.
    void start(bool append) {
        Lock guard(this->lock());
        if (!append) {
            ok_ = true;
            return;
        }
        ok_ = output_.open_existing(path_);
        if (ok_ && !can_continue()) {
            fail("cannot continue a file of this block size");
            output_.close();
            return;
        }
        if (!ok_)
            return;
        ok_ = output_.continue_behind_data(samples_per_unit());
        // Only a file the writer goes on with counts its old data.
        if (ok_)
            bytes_written_.store(s32(output_.data_size()), std::memory_order_relaxed);
    }

    // Fills the header's format from the first chunk of a new file; false when
    // the writer cannot write that format.
    [[nodiscard]] virtual bool set_format(const T& first) REQUIRES(this->lock()) = 0;
    // The chunk is of the header's format.
    [[nodiscard]] virtual bool takes(const T& chunk) REQUIRES(this->lock()) = 0;
    // An existing file's header, just read, is one the writer can go on with.
    virtual bool can_continue() REQUIRES(this->lock()) { return true; }
    // Sample frames in one frame or block.
    virtual u32 samples_per_unit() REQUIRES(this->lock()) = 0;

    void fail(const char* why) REQUIRES(this->lock()) {
        ok_ = false;
        os::log() << name_ << " {" << path_ << "}: " << why << "\n";
    }

    H header_ GUARDED_BY(this->lock());

  private:
    WavFileOutput output_ GUARDED_BY(this->lock());
    bool ok_ GUARDED_BY(this->lock()) = false;
    std::atomic<s32> bytes_written_{0};
    const std::wstring path_;
    const char* const name_;
};

// PCM (format tag 1), 8 or 16 bits, any channel count and rate.
class FileWriterPCM : public FileWriterWAV<AudioChunk, WavHeaderPCM> {
  public:
    FileWriterPCM(const std::wstring& path, bool append);

  protected:
    [[nodiscard]] bool set_format(const AudioChunk& first) override REQUIRES(lock());
    [[nodiscard]] bool takes(const AudioChunk& chunk) override REQUIRES(lock());
    u32 samples_per_unit() override REQUIRES(lock()) { return 1; }
};

// Microsoft ADPCM (tag 2), mono or stereo, in the blocks EncoderADPCM makes.
// An existing file is continued only when its blocks are of the size the
// encoder makes for its rate and channels: any other file would get no chunk.
class FileWriterADPCM : public FileWriterWAV<AdpcmChunk, WavHeaderADPCM> {
  public:
    FileWriterADPCM(const std::wstring& path, bool append);

  protected:
    [[nodiscard]] bool set_format(const AdpcmChunk& first) override REQUIRES(lock());
    [[nodiscard]] bool takes(const AdpcmChunk& chunk) override REQUIRES(lock());
    bool can_continue() override REQUIRES(lock());
    u32 samples_per_unit() override REQUIRES(lock()) { return header_.samples_per_block; }
};

// GSM 6.10 (tag 49) in WAV49 framing: mono 8000 Hz, 65-byte blocks of 320
// samples.
class FileWriterGSM : public FileWriterWAV<GsmChunk, WavHeaderGSM> {
  public:
    FileWriterGSM(const std::wstring& path, bool append);

  protected:
    [[nodiscard]] bool set_format(const GsmChunk& first) override REQUIRES(lock());
    [[nodiscard]] bool takes(const GsmChunk& chunk) override REQUIRES(lock());
    u32 samples_per_unit() override REQUIRES(lock()) { return header_.samples_per_block; }
};
