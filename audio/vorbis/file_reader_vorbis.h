#pragma once

#include <tremor/ivorbisfile.h>

#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/sessions/file_reader.h"
#include "core/base/types.h"
#include "core/files/file.h"
#include "core/threads/critical_section.h"

// Decodes an Ogg Vorbis file with Tremor (the integer decoder) straight into
// 16-bit interleaved chunks of at most 8192 frames. Positions and lengths count
// samples per channel. Tremor reads the file through callbacks over our File.
//
// Threads: get_data runs on the player thread, the FileReader operations on the
// GUI thread; both take the lock. channels, rate and bitrate are fixed at open.
class FileReaderVorbis : public Producer<AudioChunk>, public FileReader {
  public:
    static constexpr s32 max_chunk_frames = 8192;
    // Holes in the stream (lost pages) passed over in one get_data before it
    // gives up and ends the stream.
    static constexpr int max_holes = 16;

    explicit FileReaderVorbis(const std::wstring& path);
    ~FileReaderVorbis() override;

    // The empty chunk at the end or on a decoding error.
    void get_data(AudioChunk& out, s32 max_frames) override;

    bool is_open() override;
    bool is_eof() override;
    s32 channels() override { return channels_; }
    s32 bits() override { return 16; }
    s32 rate() override { return rate_; }
    s32 bitrate() override { return bitrate_; }
    s32 seconds_to_position(double seconds) override;
    double position_to_seconds(s32 position) override;
    s32 length() override;
    s32 position() override;
    // Clamped to 0 .. length. A seek that fails ends the stream until a later
    // seek succeeds. In a file whose pages are not laid out as an encoder lays
    // them out (checked at the first seek), or when a seek leaves Tremor's
    // stream state broken, the stream ends for good.
    void seek(s32 position) override;
    [[nodiscard]] bool pump(s32 amount) override;

  private:
    s32 length_locked() REQUIRES(lock_);
    // False once the decoder may not be called again: see seek.
    bool playable_locked() REQUIRES(lock_);

    CriticalSection lock_;
    File file_;
    OggVorbis_File vf_ GUARDED_BY(lock_){};
    // Null when the file did not open.
    vorbis_info* info_ GUARDED_BY(lock_) = nullptr;
    // Set by a failed seek; cleared by a good one.
    bool ended_ GUARDED_BY(lock_) = false;
    // Set for good once Tremor's stream state is broken: Tremor is never asked
    // to read or seek from it again.
    bool broken_ GUARDED_BY(lock_) = false;
    // The page layout, looked at by the first seek.
    bool layout_checked_ GUARDED_BY(lock_) = false;
    bool seekable_ GUARDED_BY(lock_) = false;
    // Fixed at open.
    s32 channels_ = 0;
    s32 rate_ = 0;
    s32 bitrate_ = 0;
};
