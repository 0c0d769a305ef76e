#pragma once

#include "core/base/types.h"

// What every audio file reader answers, whatever its content type: whether the
// file opened, its format, its length and position, and seeking. In every
// reader this is the second base, after the reader's Producer<T>.
//
// Positions and lengths are in the reader's own unit: bytes for the WAV and MP3
// readers, samples per channel for the Musepack and Ogg Vorbis readers. The
// conversions to and from seconds are each reader's; the seconds helpers below
// are built on them, so they hold for every unit.
//
// Threads: the player thread pulls the reader's content while the GUI thread
// asks for its position and length and seeks; every reader guards its state
// with its own lock. channels, rate and bitrate do not change after opening.
class FileReader {
  public:
    virtual ~FileReader() = default;

    // The file was opened and recognised; false after a read failure.
    virtual bool is_open() = 0;
    // No more data.
    virtual bool is_eof() = 0;
    virtual s32 channels() = 0;
    // Bits per sample of the PCM that playback produces.
    virtual s32 bits() = 0;
    // Samples per second.
    virtual s32 rate() = 0;
    // Bits per second of the file's data.
    virtual s32 bitrate() = 0;
    virtual s32 seconds_to_position(double seconds) = 0;
    virtual double position_to_seconds(s32 position) = 0;

    double length_seconds() { return position_to_seconds(length()); }
    double position_seconds() { return position_to_seconds(position()); }
    void seek_seconds(double seconds) { seek(seconds_to_position(seconds)); }

    // Length and current position in reader units.
    virtual s32 length() = 0;
    virtual s32 position() = 0;
    // Moves to position; a position beyond the end puts the reader at its end.
    virtual void seek(s32 position) = 0;

    // Reads and pushes downstream until that much has passed (push mode; the
    // player pulls instead). False when the reader is not open or the data ended
    // first.
    [[nodiscard]] bool pump_seconds(double seconds) { return pump(seconds_to_position(seconds)); }
    [[nodiscard]] virtual bool pump(s32 amount) = 0;
};
