#pragma once

#include <string>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "audio/mp3/mp3_frame_header.h"
#include "audio/sessions/file_reader.h"
#include "core/base/types.h"
#include "core/files/file.h"
#include "core/threads/critical_section.h"

// Finds the MP3 frames in a file and hands them out one per get_data as
// Mp3Chunks: the data holds the frame and the guard bytes the decoder needs
// after it (the file's next bytes, or zeros at the end of the audio); length is
// the frame's.
//
// The audio is the stretch between the tags: it starts at the first frame
// behind the ID3v2 tags (each tag's size checked against the file) that a
// second frame header of the same stream directly behind it confirms, and ends
// before a trailing ID3v1 tag. An encoder's information frame ("Xing" or "Info")
// in front is not audio either; when it counts the frames, the length in seconds
// comes from that count. Positions, the length and seeks are bytes of the audio
// alone, 0 at its first frame; the seconds are those bytes over the average bit
// rate of up to 20 frames spread over the audio. An empty file opens and reads
// as ended. After the first frame only frames of the same stream are handed
// out; anything between them is skipped byte by byte. A short read makes the
// reader not open for good.
//
// A seek goes on at the first frame that starts at or after the position, and
// hands out the few frames before it first as warm-up chunks, so that the
// decoder has the data the frame refers to.
//
// Threads: the player thread pulls (through the decoder) while the GUI thread
// asks for the position and length and seeks; the lock guards the buffer and
// the positions. The stream's format is fixed while opening and read without it.
class FileReaderMP3 : public Producer<Mp3Chunk>, public FileReader {
  public:
    static constexpr s32 buffer_size = 10000;
    // Bytes kept buffered ahead of the read position while the file has more:
    // the longest valid frame, its guard bytes and the next frame's header.
    static constexpr s32 look_ahead = mp3_max_frame_length + mp3_decoder_guard + 4;

    explicit FileReaderMP3(const std::wstring& path);

    // The next frame; max_frames is not used. The empty chunk at the end, when
    // the last frame is cut short by the file's end, or when the reader is not open.
    void get_data(Mp3Chunk& out, s32 max_frames) override;

    bool is_open() override;
    bool is_eof() override;
    s32 channels() override { return info_.channels; }
    s32 bits() override { return 16; }
    s32 rate() override { return info_.rate; }
    // The average bit rate in bits per second.
    s32 bitrate() override { return info_.bitrate * 1000; }
    s32 seconds_to_position(double seconds) override;
    double position_to_seconds(s32 position) override;
    s32 length() override;
    s32 position() override;
    // Clamped to 0 .. the length. The position shows the given one until the
    // playback passes it.
    void seek(s32 position) override;
    // Pushes frames to the consumer until amount bytes have passed.
    [[nodiscard]] bool pump(s32 amount) override;

    // The first frame's header, with the file's average bit rate.
    const Mp3FrameInfo& stream_info() const { return info_; }

  private:
    void open() REQUIRES(lock_);
    s64 skip_id3v2_tags() REQUIRES(lock_);
    [[nodiscard]] bool synchronise(s64& first) REQUIRES(lock_);
    void average_bitrate() REQUIRES(lock_);
    void read_more() REQUIRES(lock_);
    [[nodiscard]] bool find_header(Mp3FrameInfo& out) REQUIRES(lock_);
    [[nodiscard]] bool next_frame(Mp3FrameInfo& out) REQUIRES(lock_);
    bool confirmed(const Mp3FrameInfo& frame) REQUIRES(lock_);
    bool at_end() REQUIRES(lock_);
    void seek_to(s64 position) REQUIRES(lock_);
    void locate(s64 target) REQUIRES(lock_);
    // The file offset of the next unread byte.
    s64 offset() REQUIRES(lock_) { return file_position_ - fill_ + pos_; }
    // The index in the buffer where the audio, or the buffered part, ends.
    s32 end_index() REQUIRES(lock_);

    CriticalSection lock_;
    File file_ GUARDED_BY(lock_);
    s64 size_ GUARDED_BY(lock_) = 0;
    // The audio's file offsets: its first frame and the byte after its end.
    s64 data_start_ GUARDED_BY(lock_) = 0;
    s64 data_end_ GUARDED_BY(lock_) = 0;
    // Frames that start before resume_ are warm-up; the position shows at least shown_.
    s64 resume_ GUARDED_BY(lock_) = 0;
    s64 shown_ GUARDED_BY(lock_) = 0;
    // Written only while opening.
    Mp3FrameInfo info_;
    // The audio's bytes per second for the conversions.
    double bytes_per_second_ = 0.0;
    // Bytes read from the file into the buffer so far.
    s64 file_position_ GUARDED_BY(lock_) = 0;
    bool ok_ GUARDED_BY(lock_) = true;
    // A window of the file: fill_ bytes valid, read up to pos_ (pos_ <= fill_).
    u8 buffer_[buffer_size] GUARDED_BY(lock_);
    s32 fill_ GUARDED_BY(lock_) = 0;
    s32 pos_ GUARDED_BY(lock_) = 0;
};
