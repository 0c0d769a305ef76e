#pragma once

#include "audio/graph/audio_chunk.h"
#include "audio/graph/block_decoder.h"
#include "core/base/types.h"
#include "platform/system/thread_annotations.h"

// The decoding front end over libmad: one heap block of decoder state, made,
// used to decode one frame at a time, and destroyed.
struct Mp3DecoderState;

// A zeroed state ready to decode; null when memory runs out.
Mp3DecoderState* mp3_decoder_create();
// Lets the state go; null is allowed.
void mp3_decoder_destroy(Mp3DecoderState* state);

// Results of mp3_decoder_decode.
enum Mp3DecodeResult : s32 {
    MP3_DECODED = 0,
    MP3_NEED_INPUT = 1,        // the input ends before the frame (and its guard bytes) do
    MP3_OUTPUT_TOO_SMALL = 2,  // the frame's samples do not fit the output
    MP3_STREAM_ERROR = -1,     // a recoverable error in the frame: go on with the next
    MP3_OTHER_ERROR = -2,      // anything else, also a state that is null
};

// Decodes the one frame at the start of input (the bytes after it count as
// the guard libmad needs) into output as signed little-endian samples of bits
// bits (16 only), channels interleaved. consumed is the frame's bytes, produced
// the bytes written. half_rate synthesises at half the sample rate.
s32 mp3_decoder_decode(Mp3DecoderState* state, const u8* input, s32 input_size, u8* output,
                       s32 output_capacity, s32& consumed, s32& produced, s32 bits, bool half_rate);

// Converts libmad's fixed-point samples (28 fractional bits) to 16 bits: each
// is clipped to -1.0 .. 1.0 - 2^-28 and rounded down to 16 bits, and what the
// rounding took off is carried into the next sample of the channel (error
// feedback). The carried error is measured against the clipped value, so a
// run of samples beyond full scale clips without carrying more and more.
// error is the channel's carry, 0 at the start of a frame. Each output is two
// bytes, little-endian; stride is the distance in bytes between two of them.
void mp3_convert_samples(const s32* samples, s32 count, u8* out, s32 stride, s64& error);

// Decodes the MP3 frames that the MP3 reader hands out, one per pull, into
// 16-bit PCM. A frame that does not decode gives nothing and the next frame
// follows; so does every frame when the state could not be made. A warm-up
// frame is decoded and gives nothing.
class DecoderMP3 : public BlockDecoder<Mp3Chunk> {
  public:
    DecoderMP3();
    ~DecoderMP3() override;

    void decode_block(AudioChunk& out, const Mp3Chunk& in) override;
    // One frame.
    s32 input_amount(s32 max_frames) override;
    // Starts over with a new state, under the node's lock: nothing of the frames
    // before (overlap, bit reservoir, pending samples) is carried past a jump.
    void reset() override;

  private:
    // Replaced only under the node's lock (reset); decode_block runs under it.
    Mp3DecoderState* state_;
};
