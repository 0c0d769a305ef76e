#pragma once

#include <memory>
#include <string>

#include "audio/wav/wav_header.h"
#include "core/base/shared_buffer.h"
#include "core/base/types.h"
#include "core/files/file.h"

// The file side of a WAV writer: creates a new file or takes up an existing one
// behind its last whole frame or block, appends sample data in whole units
// (frames for PCM, blocks for the coded kinds), and keeps the sizes in the file
// up to date: after every second of audio, whenever its owner asks (the
// document's tick does, five times a second), and when it closes. A recording cut short by a crash
// or a full disk so keeps nearly all of its length. Not locked: the writer node that owns it guards
// it with its lock.
class WavFileOutput {
  public:
    // header: the writer's header, kept up to date here; it outlives this object.
    // fact_samples: the header's count of samples, null for a kind without one.
    // name: the writer's class, for log lines.
    WavFileOutput(WavHeader& header, u32* fact_samples, const char* name);
    // Closes (see close).
    ~WavFileOutput();
    WavFileOutput(const WavFileOutput&) = delete;
    WavFileOutput& operator=(const WavFileOutput&) = delete;

    // Creates path (emptied when it exists) and writes the header, whose format
    // is set, with sizes 0. samples_per_unit: sample frames in one unit (1 for
    // PCM). False, logged, when the file cannot be made or the header written.
    [[nodiscard]] bool create(const std::wstring& path, u32 samples_per_unit);

    // Opens path for reading and writing and reads its header into the header.
    // False, logged, when it cannot be opened or its header is not of this kind;
    // such a file is closed unchanged.
    [[nodiscard]] bool open_existing(const std::wstring& path);
    // After open_existing (and the kind's own checks): the sample data is taken
    // to end at the data size of the header, or at the end of the file when that
    // size is 0 (never finalised), has its top bit set or passes the end, rounded
    // down to whole units; the file is cut there (anything behind, such as
    // trailing chunks, goes), the sample count set from the units kept, the sizes
    // written and the position put at the end. False, logged, when that fails.
    [[nodiscard]] bool continue_behind_data(u32 samples_per_unit);

    // Appends the bytes. Only whole units are kept: when the file takes fewer
    // than all of them, a partial unit is cut off again. False, logged, when not
    // every byte reached the file, or when the data would pass the 4 GiB that a
    // RIFF size can count (then nothing is written).
    [[nodiscard]] bool write(const SharedBuffer& bytes);

    // Writes the current sizes into the file where its header keeps them and
    // moves back to the end of the data. False, logged, when that fails.
    [[nodiscard]] bool write_sizes();
    // write_sizes when data reached the file since the sizes were last written;
    // true at once otherwise.
    [[nodiscard]] bool write_new_sizes();

    // Writes the sizes one last time (when the header was written or read) and
    // closes the file. Nothing happens to a file whose header did not read.
    void close();

    // A header was written or read: sizes may be written into the file.
    bool has_file() const { return file_ != nullptr && has_header_; }
    // The open file lost its last name (see File::lost_name).
    bool file_unlinked() const { return file_ && file_->lost_name(); }
    // Sample data in the file, in bytes: always whole units.
    u32 data_size() const { return header_.data_size; }

  private:
    void set_counts(u64 units);

    WavHeader& header_;
    u32* const fact_samples_;
    const char* const name_;
    std::unique_ptr<File> file_;
    bool has_header_ = false;
    u32 samples_per_unit_ = 1;
    // Bytes of one second of audio, and those written since the sizes last were.
    u64 bytes_per_second_ = 0;
    u64 since_sizes_ = 0;
};
