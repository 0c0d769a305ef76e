#pragma once

#include <string>

#include "core/streams.h"

namespace test {

// A seekable input stream over bytes held in memory.
class MemoryInputStream : public SeekableInputStream {
public:
    explicit MemoryInputStream(std::string bytes) : bytes_(std::move(bytes)) {}

    u32 read(void* destination, u32 n) override;
    u32 skip(u32 n) override;
    bool is_open() override { return true; }
    u32 size() override { return static_cast<u32>(bytes_.size()); }
    // Any position is accepted, also one past the end, as a file's would be.
    bool seek(u32 position) override {
        position_ = position;
        return true;
    }
    u32 tell() override { return position_; }

private:
    std::string bytes_;
    u32 position_ = 0;
};

// A log stream that keeps what was written.
class CaptureLogStream : public LogStream {
public:
    void write(const wchar_t* begin, const wchar_t* end) override { text.append(begin, end); }
    void flush() override { ++flushes; }

    std::wstring text;
    int flushes = 0;
};

}  // namespace test
