#pragma once

#include "audio/graph/node.h"

// A node with one input and one output of the same chunk type, under one lock
// (the consumer side's). Subclasses do their work in transform().
template <class T>
class Filter : public Consumer<T>, public Producer<T> {
  public:
    // Pushes transform(in) on, keeping this node's lock meanwhile.
    void on_data(const T& in) override {
        Lock guard(this->lock());
        T out;
        transform(out, in);
        push<T>(this, out);
    }

    ~Filter() override = default;

    // The node's work: the chunk to hand on for in.
    virtual void transform(T& out, const T& in) = 0;

    // Pulls at most max_frames frames from upstream, under this node's lock, and
    // returns transform() of them.
    void get_data(T& out, s32 max_frames) override {
        Lock guard(this->lock());
        T in;
        pull<T>(this, in, max_frames);
        transform(out, in);
    }
};
