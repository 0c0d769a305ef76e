#pragma once

#include <cstdint>

namespace platform {

// The bytes a RIFF file is walked through: a file of the host, or a stream of
// the system's own. Nothing is deleted through it.
class RiffSource {
  public:
    // Bytes read into destination; fewer at the end or on failure.
    virtual std::uint32_t read(void* destination, std::uint32_t n) = 0;
    // Absolute position; false when the source cannot stand there.
    [[nodiscard]] virtual bool seek(std::uint64_t position) = 0;
    virtual std::uint64_t tell() = 0;
    // The source's size in bytes.
    virtual std::uint64_t size() = 0;

  protected:
    ~RiffSource() = default;
};

// Whether a chunk of odd size is followed by one pad byte, as RIFF defines, or
// the next chunk starts right behind its last byte.
enum class RiffPadding { none, word };

// The 8-byte head of a chunk and where its body starts.
struct RiffChunkHead {
    char id[4] = {0, 0, 0, 0};
    std::uint32_t size = 0;
    std::uint64_t body = 0;

    bool is(const char wanted[4]) const;
};

// Reads the chunk head at the current position; false when 8 bytes are not there.
[[nodiscard]] bool read_riff_chunk_head(RiffSource& source, RiffChunkHead* head);

// Moves behind the chunk's body (and its pad byte when padded). Sizes are added
// in 64 bits, so no size wraps the position round; false when the target lies
// past the end of the source or the seek fails.
[[nodiscard]] bool skip_riff_chunk(RiffSource& source, const RiffChunkHead& head,
                                   RiffPadding padding);

// From the current position, skips chunks until one with the identifier wanted;
// true with the source at its body. False at the end of the source or at a
// chunk whose size reaches past it, so no size read from a file can make the
// search loop or jump backwards.
[[nodiscard]] bool find_riff_chunk(RiffSource& source, const char wanted[4], RiffPadding padding,
                                   RiffChunkHead* head);

}  // namespace platform
