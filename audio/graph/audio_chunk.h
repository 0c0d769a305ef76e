#pragma once

#include "core/base/shared_buffer.h"
#include "core/base/types.h"

// The values that travel between audio nodes. Each is a view of a SharedBuffer,
// so copying a chunk or cutting a piece out of it never copies bytes. A chunk
// whose data is empty means "no data": end of a stream, nothing linked, or a
// format that a node cannot handle.

// The format of PCM samples: two formats are equal when all three fields are.
struct AudioFormat {
    s32 channels = 0;
    s32 bits = 0;
    s32 rate = 0;

    bool operator==(const AudioFormat& other) const {
        return channels == other.channels && bits == other.bits && rate == other.rate;
    }
    bool operator!=(const AudioFormat& other) const { return !(*this == other); }
};

// PCM samples, interleaved by channel (left first), little-endian; 8-bit samples
// are unsigned with silence at 128, 16-bit samples are signed.
struct AudioChunk {
    SharedBuffer data;
    s32 channels = 0;
    s32 bits = 0;
    s32 rate = 0;

    AudioChunk() = default;
    AudioChunk(const SharedBuffer& bytes, const AudioFormat& format)
        : data(bytes), channels(format.channels), bits(format.bits), rate(format.rate) {}

    AudioFormat format() const { return AudioFormat{channels, bits, rate}; }
    void set_format(const AudioFormat& format) {
        channels = format.channels;
        bits = format.bits;
        rate = format.rate;
    }
    bool empty() const { return data.size() == 0; }

    // Whole sample frames (one sample of every channel) in the data; 0 when the
    // format has no channels or no bits, whatever the data holds.
    s32 frames() const;
    // Bytes of one frame; 0 for a format without channels or bits.
    s32 frame_bytes() const;
};

// Whole Microsoft ADPCM blocks (bits is 4).
struct AdpcmChunk {
    SharedBuffer data;
    s32 channels = 0;
    s32 bits = 0;
    s32 rate = 0;
    s32 block_align = 0;

    AudioFormat format() const { return AudioFormat{channels, bits, rate}; }
    bool empty() const { return data.size() == 0; }
};

// Whole 65-byte GSM 6.10 blocks; the format is fixed (mono, 16-bit, 8000 Hz).
struct GsmChunk {
    SharedBuffer data;

    bool empty() const { return data.size() == 0; }
};

// MP3 bytes. length is the number of bytes the chunk stands for: from the
// encoder the size of data; from the MP3 reader the length of the one frame at
// the start of data, which may also hold the bytes after that frame.
struct Mp3Chunk {
    SharedBuffer data;
    s32 length = 0;
    // A frame that the reader hands out after a seek only so that the decoder
    // has what the frame it lands on refers to (bit reservoir, overlap): it is
    // decoded and its samples dropped.
    bool warm_up = false;

    bool empty() const { return data.size() == 0; }
};
