#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/graph/to_s32.h"
#include "audio/sessions/file_reader.h"
#include "audio/wav/wav_header.h"
#include "core/base/types.h"
#include "core/files/file.h"
#include "core/threads/critical_section.h"

// The WAV file readers: PCM, which the player pulls directly, and Microsoft
// ADPCM and GSM 6.10, which hand out whole coded blocks to their decoders. A
// reader whose header does not read as its kind is not open, for good.
//
// Every operation that reads or moves the position, and the format questions,
// take the reader's lock: the player thread pulls while the GUI thread asks for
// the position and length and seeks, and a seek never falls into a read.
// Nothing is logged: a file that is not of the kind is what probing expects.

namespace wav_detail {
using ::to_s32;
}  // namespace wav_detail

// Owns the file, the open flag, the lock and the header of kind H, read when
// the reader is made; answers the format questions from the header.
template <class H>
class FileReaderWAV : public FileReader {
  public:
    explicit FileReaderWAV(const std::wstring& path) : file_(path, FILE_READ) {
        Lock guard(lock_);
        // Reading leaves the file at the first sample byte.
        open_ = file_.is_open() && header_.read(file_);
    }
    ~FileReaderWAV() override = default;

    bool is_open() override {
        Lock guard(lock_);
        return open_;
    }
    s32 channels() override {
        Lock guard(lock_);
        return header_.format.channels;
    }
    s32 rate() override {
        Lock guard(lock_);
        return header_.format.rate;
    }
    s32 bitrate() override {
        Lock guard(lock_);
        return wav_detail::to_s32(u64(header_.avg_bytes_per_sec) * 8);
    }

    // A copy of the header as it was read.
    H header() {
        Lock guard(lock_);
        return header_;
    }

  protected:
    CriticalSection& lock() const RETURN_CAPABILITY(lock_) { return lock_; }

    // Bytes of the file from the first sample byte to its end.
    u64 bytes_in_file() REQUIRES(lock_) {
        const u64 size = file_.size();
        return size > header_.data_offset ? size - header_.data_offset : 0;
    }

    mutable CriticalSection lock_;
    File file_ GUARDED_BY(lock_);
    bool open_ GUARDED_BY(lock_) = false;
    H header_ GUARDED_BY(lock_);
};

// PCM samples as they stand in the file. The position is in bytes of sample
// data, always whole frames when set by seek.
class FileReaderPCM : public Producer<AudioChunk>, public FileReaderWAV<WavHeaderPCM> {
  public:
    explicit FileReaderPCM(const std::wstring& path);

    // At most max_frames frames from the position. A read that falls short of
    // the data the header promised hands out the whole frames it got and ends
    // the reader: it is then not open and at its end.
    void get_data(AudioChunk& out, s32 max_frames) override;

    bool is_eof() override;
    s32 bits() override;
    s32 seconds_to_position(double seconds) override;
    double position_to_seconds(s32 position) override;
    // The data size; when it is 0 (a recording never finalised) or has its top
    // bit set, the rest of the file.
    s32 length() override;
    s32 position() override;
    // Rounded down to whole frames and kept within 0 .. the length (and the
    // bytes the file holds).
    void seek(s32 position) override;
    // amount in bytes; pushes pieces of up to 5000 frames on.
    [[nodiscard]] bool pump(s32 amount) override;

  private:
    s32 length_locked() REQUIRES(lock_);
    s32 position_locked() REQUIRES(lock_);
};

// The coded kinds: whole blocks of block_align bytes. Positions and lengths
// count blocks; the length is the sample count of "fact" in blocks, a last
// block only partly filled included, when that count is neither 0 (or
// missing) nor beyond the data; otherwise the whole blocks of the data, as a
// writer appending counts them. A partial block at the end of the file is
// never handed out.
template <class T, class H>
class WavBlockReader : public Producer<T>, public FileReaderWAV<H> {
  public:
    // pump_blocks: the blocks pump hands on at a time.
    WavBlockReader(const std::wstring& path, s32 pump_blocks)
        : FileReaderWAV<H>(path), pump_blocks_(pump_blocks) {}

    void get_data(T& out, s32 max_blocks) override {
        Lock guard(this->lock_);
        out = T();
        if (!this->open_)
            return;
        const u32 unit = this->header_.block_align;
        const s64 n = std::min<s64>(max_blocks, s64(length_locked()) - position_);
        if (n <= 0 || unit == 0)
            return;
        // Never more than the file still holds, whatever the count says.
        const u64 at = this->file_.tell();
        const u64 size = this->file_.size();
        const u32 want = u32(std::min<u64>(u64(n) * unit, size > at ? size - at : 0));
        SharedBuffer data(want);
        const u32 got = want == 0 ? 0 : this->file_.read(data.data(), want);
        const u32 blocks = got / unit;
        if (got % unit != 0)
            // A failed seek shows as a short read next.
            (void)this->file_.seek(block_offset(position_ + blocks));
        position_ += blocks;
        if (blocks == 0)
            return;
        make_chunk(out, SharedBuffer(data, 0, blocks * unit), this->header_);
    }

    bool is_eof() override {
        Lock guard(this->lock_);
        return !this->open_ || position_ >= length_locked();
    }
    // What the decoder gives.
    s32 bits() override { return 16; }
    s32 seconds_to_position(double seconds) override {
        Lock guard(this->lock_);
        const u32 spb = this->header_.samples_per_block;
        return spb == 0 ? 0 : wav_detail::to_s32(this->header_.format.rate * seconds / spb);
    }
    double position_to_seconds(s32 position) override {
        Lock guard(this->lock_);
        const s32 rate = this->header_.format.rate;
        return rate == 0 ? 0.0 : double(this->header_.samples_per_block) * position / rate;
    }
    s32 length() override {
        Lock guard(this->lock_);
        return length_locked();
    }
    s32 position() override {
        Lock guard(this->lock_);
        return position_;
    }
    // Kept within 0 .. the length.
    void seek(s32 position) override {
        Lock guard(this->lock_);
        position = std::clamp<s32>(position, 0, length_locked());
        if (position == position_)
            return;
        position_ = position;
        // A failed seek shows as a short read next.
        (void)this->file_.seek(block_offset(position_));
    }
    // amount in blocks.
    [[nodiscard]] bool pump(s32 amount) override {
        if (!this->is_open())
            return false;
        const u32 unit = std::max<u32>(this->header().block_align, 1);
        while (amount > 0) {
            T chunk;
            get_data(chunk, std::min(amount, pump_blocks_));
            if (chunk.empty())
                return false;
            push<T>(this, chunk);
            amount -= s32(chunk.data.size() / unit);
        }
        return true;
    }

  private:
    s32 length_locked() REQUIRES(this->lock_) {
        const u64 unit = this->header_.block_align;
        const u64 spb = this->header_.samples_per_block;
        if (unit == 0 || spb == 0)
            return 0;
        // The data's size, unless it is 0 (never finalised), has its top bit
        // set or passes the end of the file: then the file's own end.
        const u64 in_file = this->bytes_in_file();
        u64 data = this->header_.data_size;
        if (data == 0 || (data & 0x80000000u) != 0 || data > in_file)
            data = in_file;
        const u64 data_blocks = data / unit;
        const u64 fact_blocks = (u64(this->header_.fact_samples) + spb - 1) / spb;
        return wav_detail::to_s32(fact_blocks > 0 && fact_blocks <= data_blocks ? fact_blocks
                                                                                : data_blocks);
    }
    // Where block number blocks starts in the file.
    u32 block_offset(s64 blocks) REQUIRES(this->lock_) {
        u64 at = this->header_.data_offset + u64(blocks) * this->header_.block_align;
        return u32(std::min<u64>(at, 0xFFFFFFFFu));
    }

    static void make_chunk(AdpcmChunk& out, const SharedBuffer& data, const WavHeaderADPCM& h) {
        out.data = data;
        out.channels = h.format.channels;
        out.bits = h.format.bits;
        out.rate = h.format.rate;
        out.block_align = h.block_align;
    }
    static void make_chunk(GsmChunk& out, const SharedBuffer& data, const WavHeaderGSM&) {
        out.data = data;
    }

    const s32 pump_blocks_;
    // Blocks handed out since the start of the data.
    s32 position_ GUARDED_BY(this->lock_) = 0;
};

// Microsoft ADPCM blocks for DecoderADPCM, with the header's format and block
// size in every chunk.
class FileReaderADPCM : public WavBlockReader<AdpcmChunk, WavHeaderADPCM> {
  public:
    explicit FileReaderADPCM(const std::wstring& path) : WavBlockReader(path, 5) {}
};

// 65-byte GSM 6.10 blocks for DecoderGSM.
class FileReaderGSM : public WavBlockReader<GsmChunk, WavHeaderGSM> {
  public:
    explicit FileReaderGSM(const std::wstring& path) : WavBlockReader(path, 10) {}
};
