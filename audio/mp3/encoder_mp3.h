#pragma once

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"
#include "core/base/types.h"

struct lame_global_struct;

// The LAME calls the encoder makes, behind one seam so that a test can count
// frames and look at the samples handed over. library() is the real LAME.
class LameCalls {
  public:
    virtual ~LameCalls() = default;
    // A handle ready to encode (create_mp3_encoder); null when none can be had.
    [[nodiscard]] virtual lame_global_struct* create(s32 rate, s32 channels, s32 kbps) = 0;
    // Samples per channel in one MP3 frame.
    virtual int frame_size(lame_global_struct* lame) = 0;
    // Bytes written to out; 0 while LAME gathers samples, negative on failure.
    virtual int encode(lame_global_struct* lame, const s16* left, const s16* right, int samples,
                       u8* out, int out_size) = 0;
    // The last frames; their byte count, negative on failure.
    virtual int flush(lame_global_struct* lame, u8* out, int out_size) = 0;
    virtual void close(lame_global_struct* lame) = 0;

    static LameCalls& library();
};

// A LAME handle for constant-bit-rate MP3 at kbps kbit/s whose output keeps the
// input's sample rate; null when LAME refuses (a failure is logged).
[[nodiscard]] lame_global_struct* create_mp3_encoder(s32 rate, s32 channels, s32 kbps);

// Turns pushed PCM into MP3: gathers whole frames of samples, has each coded by
// LAME and pushes the coded bytes on as Mp3Chunks. A change of channels or rate
// finishes the current encoder and starts a new one. 16-bit input is coded as
// it is; 8-bit input is widened to 16 bits first.
class EncoderMP3 : public Consumer<AudioChunk>, public Producer<Mp3Chunk> {
  public:
    // Largest frame LAME makes, in samples per channel.
    static constexpr int max_frame_samples = 1152;
    // What LAME asks of an output buffer for one call: 1.25 x samples + 7200.
    static constexpr int output_size = max_frame_samples * 5 / 4 + 7200;

    // bit_rate in bits per second. lame is the seam to call; null for LAME itself.
    explicit EncoderMP3(s32 bit_rate, LameCalls* lame = nullptr);
    // Finishes the encoder (see finish) and pushes its last bytes on: the
    // consumer must still be linked.
    ~EncoderMP3() override;

    void on_data(const AudioChunk& chunk) override;

    // Ends the current encoder: codes the samples still gathered (also a part
    // of a frame), flushes LAME's last frames, pushes those bytes on and lets
    // the encoder go. The next chunk starts a new one. Call it before the file
    // writer's finish when a recording stops.
    void finish();

    // Encoders are pushed only: nothing to hand out.
    void get_data(Mp3Chunk& out, s32 max_frames) override;

  private:
    void end_encoder() REQUIRES(lock());
    void code_frame(int samples) REQUIRES(lock());
    void push_output(int count, const char* call) REQUIRES(lock());

    LameCalls* const lame_;
    const s32 bit_rate_;
    lame_global_struct* encoder_ GUARDED_BY(lock()) = nullptr;
    s32 channels_ GUARDED_BY(lock()) = 0;
    s32 rate_ GUARDED_BY(lock()) = 0;
    s32 bits_ GUARDED_BY(lock()) = 0;
    s32 fill_ GUARDED_BY(lock()) = 0;
    u8 frame_[max_frame_samples * 2 * 2] GUARDED_BY(lock());
    s16 left_[max_frame_samples] GUARDED_BY(lock());
    s16 right_[max_frame_samples] GUARDED_BY(lock());
    u8 output_[output_size] GUARDED_BY(lock());
};
