#pragma once

#include <string>
#include <vector>

#include "core/files/streams.h"

namespace test {

// A byte stream over a string that counts and records the calls made to it,
// and can be told to take only so many bytes in all (then it answers short).
class MemoryStream : public SeekableInputStream, public SeekableOutputStream {
  public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes(std::move(bytes)) {}

    u32 read(void* destination, u32 n) override;
    u32 skip(u32 n) override;
    bool is_open() override { return open; }
    u32 write(const void* source, u32 n) override;
    u32 size() override { return static_cast<u32>(bytes.size()); }
    bool seek(u32 to) override;
    u32 tell() override { return position; }

    std::string bytes;
    u32 position = 0;
    bool open = true;
    // Bytes that writes may still add; unlimited when negative.
    long long write_room = -1;
    // The sizes asked of each call, in order.
    std::vector<u32> reads, skips, writes;
};

}  // namespace test
