#pragma once

#include <mpc/mpcdec.h>

#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/sessions/file_reader.h"
#include "core/base/types.h"
#include "core/files/file.h"
#include "core/threads/critical_section.h"

// Decodes a Musepack file with libmpcdec and hands out 16-bit interleaved PCM
// in the amounts asked for. Positions and lengths count samples per channel.
// libmpcdec reads the file through callbacks over our File.
//
// Threads: get_data runs on the player thread, the FileReader operations on the
// GUI thread; both take the lock, so the library is never entered twice at once.
// channels, rate and bitrate are fixed at open and read without it.
class FileReaderMPC : public Producer<AudioChunk>, public FileReader {
  public:
    explicit FileReaderMPC(const std::wstring& path);
    ~FileReaderMPC() override;

    // At most max_frames frames; one library call decodes up to 1152 frames and
    // the rest waits for the next call. The empty chunk at the end or on a
    // decoding error.
    void get_data(AudioChunk& out, s32 max_frames) override;

    bool is_open() override;
    bool is_eof() override;
    s32 channels() override { return s32(info_.channels); }
    s32 bits() override { return 16; }
    s32 rate() override { return s32(info_.sample_freq); }
    s32 bitrate() override { return s32(info_.average_bitrate); }
    s32 seconds_to_position(double seconds) override;
    double position_to_seconds(s32 position) override;
    s32 length() override;
    s32 position() override;
    // Clamped to 0 .. length; what was decoded before the jump is dropped.
    void seek(s32 position) override;
    [[nodiscard]] bool pump(s32 amount) override;

  private:
    [[nodiscard]] bool decode_more() REQUIRES(lock_);

    CriticalSection lock_;
    File file_;
    mpc_reader reader_{};
    mpc_demux* demux_ GUARDED_BY(lock_) = nullptr;
    // Written only while opening; channels 0 when the file did not open.
    mpc_streaminfo info_{};
    s32 position_ GUARDED_BY(lock_) = 0;
    s32 length_ GUARDED_BY(lock_) = 0;
    AudioChunk pending_ GUARDED_BY(lock_);
    MPC_SAMPLE_FORMAT samples_[MPC_DECODER_BUFFER_LENGTH] GUARDED_BY(lock_);
};

// One decoded Musepack sample as 16 bits, clamped to the 16-bit range.
s16 mpc_sample_to_s16(MPC_SAMPLE_FORMAT sample);
