#pragma once

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"

// The base of the block encoders: gathers PCM samples into blocks of the
// encoder's size and pushes each coded block on. C is the coded chunk type.
template <class C>
class BlockFilter : public Consumer<AudioChunk>, public Producer<C> {
  public:
    // Gathers the chunk's bytes into the block, pushing every full block coded.
    // The block takes the format of the first chunk for the node's life; a chunk
    // of another format, or one the encoder cannot code, is dropped. A partly
    // filled block waits for the next chunk and is not coded when the node goes.
    void on_data(const AudioChunk& chunk) override {
        Lock guard(lock());
        if (block.empty())
            make_block(block, chunk);
        if (block.empty() || block.format() != chunk.format())
            return;
        SharedBuffer rest = chunk.data;
        while (rest.size() > 0) {
            u32 taken = block.data.copy_from(u32(fill), rest);
            fill += s32(taken);
            rest = SharedBuffer(rest, taken, rest.size() - taken);
            if (u32(fill) >= block.data.size()) {
                C coded;
                encode_block(coded, block);
                fill = 0;
                push<C>(this, coded);
            }
        }
    }

    ~BlockFilter() override = default;

    // Codes one full block.
    virtual void encode_block(C& out, const AudioChunk& block) REQUIRES(lock()) = 0;
    // A new, writable block of the encoder's block size in bytes with the format
    // of first; the empty chunk when the encoder cannot code that format.
    virtual void make_block(AudioChunk& out, const AudioChunk& first) REQUIRES(lock()) = 0;

    // Encoders are always pushed: the producer side has nothing to hand out.
    void get_data(C& out, s32 max_frames) override {
        (void)max_frames;
        out = C();
    }

  protected:
    // The block of samples being gathered, with its format.
    AudioChunk block GUARDED_BY(lock());
    // Bytes of block gathered so far.
    s32 fill GUARDED_BY(lock()) = 0;
};
