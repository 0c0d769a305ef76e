#pragma once

#include <algorithm>

#include "audio/graph/audio_chunk.h"
#include "audio/graph/node.h"

// The base of the block decoders: turns coded chunks of type C into 16-bit PCM,
// pushed on when it is given coded chunks, or handed out in the amounts asked
// for when it is pulled.
template <class C>
class BlockDecoder : public Producer<AudioChunk>, public Consumer<C> {
  public:
    ~BlockDecoder() override = default;

    // Decoded samples in pieces of at most max_frames frames, under this node's
    // lock: what is pending goes out first; only when nothing is pending does it
    // pull more from upstream. The empty chunk at the end of the stream.
    void get_data(AudioChunk& out, s32 max_frames) override {
        Lock guard(this->lock());
        while (pending.empty()) {
            C in;
            pull<C>(this, in, input_amount(max_frames));
            if (in.empty())
                break;
            // A block that does not decode simply leads to the next pull.
            decode_block(pending, in);
        }
        s64 wanted = s64(pending.frame_bytes()) * std::max<s32>(max_frames, 0);
        u32 take = u32(std::min<s64>(wanted, pending.data.size()));
        if (take == 0) {
            out = AudioChunk();
            return;
        }
        out = AudioChunk(SharedBuffer(pending.data, 0, take), pending.format());
        pending.data = SharedBuffer(pending.data, take, pending.data.size() - take);
    }

    // Decodes whatever whole blocks in holds into one chunk of 16-bit samples;
    // the empty chunk when it cannot.
    virtual void decode_block(AudioChunk& out, const C& in) REQUIRES(this->lock()) = 0;
    // How much to ask the upstream producer for when max_frames frames are
    // wanted, in the unit of the coded stream's reader.
    virtual s32 input_amount(s32 max_frames) REQUIRES(this->lock()) = 0;

    // Forgets what was decoded before a jump to another position: the pending
    // samples are dropped, under this node's lock. Decoders that carry state from
    // one block to the next drop that too.
    virtual void reset() {
        Lock guard(this->lock());
        pending = AudioChunk();
    }

    // The consumer side: pushes the decoded chunk on, under this node's lock.
    void on_data(const C& in) override {
        Lock guard(this->lock());
        AudioChunk out;
        decode_block(out, in);
        push<AudioChunk>(this, out);
    }

  protected:
    // Decoded samples not yet handed out, with their format.
    AudioChunk pending GUARDED_BY(this->lock());
};
