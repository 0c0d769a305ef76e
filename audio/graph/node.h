#pragma once

#include <algorithm>
#include <atomic>
#include <type_traits>

#include "core/base/types.h"
#include "core/threads/critical_section.h"

// The node graph on which all sound moves. A Consumer is given chunks, a
// Producer hands them out; a chain links one producer to one consumer at a time.
// Data moves by push (the producer hands a chunk on, on its own thread: the
// record chain) or by pull (the consumer asks its producer: the play chain).
//
// Locks. Every node has its own recursive lock, held by the consumer side.
// push() holds the receiving node's lock while that node works, and a filter
// keeps its own lock while it pushes on, so a push down a chain holds the locks
// of every node from the first receiver down, taken upstream to downstream
// (recorder thread: boost, level meter, duration counter, ActiveBuffer;
// ActiveBuffer thread: encoder, writer). A pull takes them the other way round
// (player, decoder, reader). No chain is both pushed and pulled, so the two
// orders never meet. connect() and the nodes' accessors take one lock at a time
// and never nest them, so the GUI thread may call them while audio runs.
// A node's state is GUARDED_BY(lock()), and the hooks that run only inside its
// work REQUIRE it; Clang checks both. The order along a chain it cannot check:
// every node's lock is another object, linked at run time, so that order rests
// on the rule above.
//
// Lifetime. push() reads the producer's consumer link before it takes that
// consumer's lock, and the link is not owned. So a consumer is unlinked and
// deleted only when no thread can still be pushing into it: the owner of a chain
// first stops the thread that pushes (or unlinks further upstream and lets that
// thread's current push finish), then unlinks, then deletes. Unlinking alone,
// while the pusher runs, is always safe: a push re-reads the link under the lock
// and hands its chunk either to the consumer linked at that moment or to nobody.

template <class T>
class Producer;

template <class T>
class Consumer;

namespace graph_detail {
template <class T>
struct Same {
    using type = T;
};
template <class T>
using same_t = typename Same<T>::type;
}  // namespace graph_detail

template <class T>
void connect(Producer<T>* from, Consumer<graph_detail::same_t<T>>* to);
template <class T>
void push(Producer<T>* from, const graph_detail::same_t<T>& chunk);
template <class T>
void pull(Consumer<T>* to, graph_detail::same_t<T>& out, s32 max_frames);

// A node that is given chunks.
template <class T>
class Consumer {
  public:
    Consumer() = default;
    Consumer(const Consumer&) = delete;
    Consumer& operator=(const Consumer&) = delete;

    // The node's work; the default does nothing. push() calls it with the node's
    // lock held, and so may the node's owner; every override takes the lock
    // itself all the same (it is recursive), so the declaration REQUIRES nothing.
    virtual void on_data(const T& chunk) { (void)chunk; }

    // Takes and releases the lock once, so that a push still inside this node
    // finishes first. It does not unlink: the owner does that before (see above).
    virtual ~Consumer() { Lock wait_for_push(lock_); }

    // The node that feeds this one; null when none. Not owned.
    Producer<T>* producer() const { return producer_.load(std::memory_order_acquire); }

    // The node's lock: taken by push() and connect() on its behalf and by the
    // node's own operations.
    CriticalSection& lock() const RETURN_CAPABILITY(lock_) { return lock_; }

  private:
    friend void connect<T>(Producer<T>*, Consumer<T>*);

    std::atomic<Producer<T>*> producer_{nullptr};
    mutable CriticalSection lock_;
};

// A node that hands chunks out.
template <class T>
class Producer {
  public:
    Producer() = default;
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    virtual ~Producer() = default;

    // Fills out with the next chunk of at most max_frames frames (where the
    // type has frames); the empty chunk when there is nothing.
    virtual void get_data(T& out, s32 max_frames) = 0;

    // The node this one feeds; null when none. Not owned.
    Consumer<T>* consumer() const { return consumer_.load(std::memory_order_acquire); }

  private:
    friend void connect<T>(Producer<T>*, Consumer<T>*);

    std::atomic<Consumer<T>*> consumer_{nullptr};
};

// Links from to to, replacing from's previous consumer; a null to only unlinks
// from. A consumer fed by another producer before keeps that producer's link:
// only from's old link is cleared. One consumer lock at a time, never nested.
template <class T>
void connect(Producer<T>* from, Consumer<graph_detail::same_t<T>>* to) {
    if (!from)
        return;
    if (Consumer<T>* old = from->consumer_.load(std::memory_order_acquire)) {
        Lock guard(old->lock_);
        // The old consumer may have been taken over by another producer since;
        // its link to that one stays.
        Producer<T>* expected = from;
        old->producer_.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
        from->consumer_.store(nullptr, std::memory_order_release);
    }
    if (to) {
        Lock guard(to->lock_);
        to->producer_.store(from, std::memory_order_release);
        from->consumer_.store(to, std::memory_order_release);
    }
}

// Hands chunk to from's consumer under that consumer's lock; nothing when from
// has no consumer. When from is relinked while push waits for the lock, the
// chunk goes to nobody: it is only ever handed to a consumer whose lock push
// holds and that is linked at that moment.
template <class T>
void push(Producer<T>* from, const graph_detail::same_t<T>& chunk) {
    Consumer<T>* target = from->consumer();
    if (!target)
        return;
    Lock guard(target->lock());
    if (from->consumer() == target)
        target->on_data(chunk);
}

// Pulls from source and pushes what it gives on until frames frames have gone,
// asking for at most most_per_pull a pull: the push mode of the PCM readers.
// False when source ran dry first.
template <class T>
[[nodiscard]] bool pump_frames(Producer<T>* source, s32 frames, s32 most_per_pull) {
    while (frames > 0) {
        T chunk;
        source->get_data(chunk, std::min(frames, most_per_pull));
        if (chunk.empty())
            return false;
        push<T>(source, chunk);
        frames -= chunk.frames();
    }
    return true;
}

// Asks to's producer for a chunk of at most max_frames frames; the empty chunk
// when to has no producer. Takes no lock itself.
template <class T>
void pull(Consumer<T>* to, graph_detail::same_t<T>& out, s32 max_frames) {
    if (Producer<T>* from = to->producer()) {
        from->get_data(out, max_frames);
    } else {
        out = T();
    }
}
