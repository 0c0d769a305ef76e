#pragma once

#include "core/base/types.h"

// The fields of an MPEG audio frame header.
struct Mp3FrameInfo {
    s32 version = 0;   // 1 for MPEG-1, 2 for MPEG-2, 3 for MPEG-2.5
    s32 layer = 0;     // 1, 2 or 3
    s32 channels = 0;  // 1 for single-channel mode, else 2
    s32 rate = 0;      // Hz
    s32 bitrate = 0;   // kbit/s
    s32 length = 0;    // frame bytes, padding included
    s32 samples = 0;   // per frame and channel

    // The same stream: bit rate and length may change from frame to frame.
    bool same_stream(const Mp3FrameInfo& other) const {
        return version == other.version && layer == other.layer && channels == other.channels &&
               rate == other.rate && samples == other.samples;
    }
};

// The longest frame any valid header describes: MPEG-2.5 layer II at 160 kbit/s
// and 8000 Hz with padding, 144000 * 160 / 8000 + 1.
constexpr s32 mp3_max_frame_length = 2881;

// Bytes the decoder must find after a frame before it decodes it (libmad's
// MAD_BUFFER_GUARD); the reader pads the last frame of a file with zeros.
constexpr s32 mp3_decoder_guard = 8;

// Whether the four header bytes (big-endian) can start a frame: the sync bits
// set, a layer, a bit-rate index that is neither free format nor the bad value,
// and a sample-rate index that is not reserved.
bool mp3_frame_header_valid(u32 header);

// Parses the four bytes at bytes into out; false (out unchanged) when they are
// no valid header.
[[nodiscard]] bool mp3_frame_header_parse(const u8* bytes, Mp3FrameInfo& out);
