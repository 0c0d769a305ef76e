#pragma once

#include "core/base/types.h"

// The small interfaces through which the system writes its log and moves bytes.
// Failures are results: 0 counts and false; nothing here throws.

// A sink for log text.
class LogStream {
  public:
    virtual ~LogStream() = default;
    virtual void write(const wchar_t* begin, const wchar_t* end) = 0;
    virtual void flush() = 0;
};

// The byte streams have no virtual destructor: nothing is deleted through them.
class InputStream {
  public:
    // Bytes read; 0 at the end or on failure.
    [[nodiscard]] virtual u32 read(void* destination, u32 n) = 0;
    virtual u32 skip(u32 n) = 0;
    virtual bool is_open() = 0;

  protected:
    ~InputStream() = default;
};

class SeekableInputStream : public InputStream {
  public:
    virtual u32 size() = 0;
    // Absolute position from the start.
    [[nodiscard]] virtual bool seek(u32 position) = 0;
    virtual u32 tell() = 0;

  protected:
    ~SeekableInputStream() = default;
};

// Reads until n bytes came or the stream gives no more (a stream may hand out
// fewer than asked at a time); the bytes read.
[[nodiscard]] u32 read_full(InputStream& in, void* destination, u32 n);

class OutputStream {
  public:
    [[nodiscard]] virtual u32 write(const void* source, u32 n) = 0;
    virtual bool is_open() = 0;

  protected:
    ~OutputStream() = default;
};

class SeekableOutputStream : public OutputStream {
  public:
    virtual u32 size() = 0;
    [[nodiscard]] virtual bool seek(u32 position) = 0;
    virtual u32 tell() = 0;

  protected:
    ~SeekableOutputStream() = default;
};
