#pragma once

#include "core/base/shared_buffer.h"
#include "core/base/types.h"
#include "core/files/streams.h"

// Buffers between many small reads and a source stream (not owned).
class BufferedReader : public InputStream {
  public:
    // A buffer size of 0 counts as 1.
    BufferedReader(InputStream* source, u32 buffer_size);
    BufferedReader(const BufferedReader&) = delete;
    BufferedReader& operator=(const BufferedReader&) = delete;
    ~BufferedReader() = default;

    // Up to n bytes; fewer only at the end of the source.
    [[nodiscard]] u32 read(void* destination, u32 n) override;
    // Whole buffer sizes are skipped in the source itself; the rest is read.
    u32 skip(u32 n) override;
    bool is_open() override { return true; }

  private:
    [[nodiscard]] bool refill();

    InputStream* source_;
    SharedBuffer buffer_;
    u8* data_;
    u32 position_ = 0;
    u32 end_ = 0;
};

// Collects many small writes into whole buffers for a sink stream (not owned).
class BufferedWriter : public OutputStream {
  public:
    // A buffer size of 0 counts as 1.
    BufferedWriter(OutputStream* sink, u32 buffer_size);
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;
    // Flushes what is still waiting; call flush first to learn whether that worked.
    ~BufferedWriter();

    // n, or 0 when the sink did not take a full buffer (the bytes it took stay
    // written; those it did not take stay waiting).
    [[nodiscard]] u32 write(const void* source, u32 n) override;
    bool is_open() override { return sink_->is_open(); }

    // Hands every waiting byte to the sink; false when the sink took fewer (the
    // rest stays waiting).
    [[nodiscard]] bool flush();

  private:
    OutputStream* sink_;
    SharedBuffer buffer_;
    u8* data_;
    u32 count_ = 0;
};
