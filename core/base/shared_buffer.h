#pragma once

#include <atomic>

#include "core/base/types.h"

// A view of a reference-counted byte array. Copies and sub-ranges share the
// array; writing through data() first gives the view a private copy while anybody
// else shares it (copy-on-write). The count is atomic, so views of one array may
// be copied and dropped on different threads; a single view is used by one
// thread at a time.
class SharedBuffer {
  public:
    // An empty view of a zero-byte array.
    SharedBuffer();
    // An uninitialised array of size bytes.
    explicit SharedBuffer(u32 size);
    // A copy of size bytes from source.
    SharedBuffer(u32 size, const void* source);
    SharedBuffer(const SharedBuffer& other);
    // Bytes offset .. offset + size of the other view, clamped to that view: sizes
    // read from files may be anything.
    SharedBuffer(const SharedBuffer& other, u32 offset, u32 size);
    SharedBuffer& operator=(const SharedBuffer& other);
    ~SharedBuffer();

    // Lets go of the array; the view is empty afterwards.
    void release();

    u32 size() const { return size_; }
    // Read-only bytes of the view; never copies.
    const u8* bytes() const;
    // Writable bytes of the view, copied first when the array is shared.
    u8* data();
    void fill(u8 value);
    // Copies as much of source as fits from pos on; returns the count (0 when pos
    // is at or past the end).
    u32 copy_from(u32 pos, const SharedBuffer& source);

    // The number of views that share the array (0 after release).
    long use_count() const;

  private:
    struct Rep {
        std::atomic<long> refs;
        u8* data;
        u32 capacity;
    };
    static Rep* make_rep(u32 capacity);
    static void drop(Rep* rep);

    Rep* rep_;
    u32 offset_;
    u32 size_;
};
