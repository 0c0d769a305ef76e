#include "platform/sound/riff_walker.h"

#include <cstring>

namespace platform {

bool RiffChunkHead::is(const char wanted[4]) const {
    return std::memcmp(id, wanted, 4) == 0;
}

bool read_riff_chunk_head(RiffSource& source, RiffChunkHead* head) {
    std::uint8_t bytes[8];
    if (source.read(bytes, 8) != 8)
        return false;
    std::memcpy(head->id, bytes, 4);
    head->size = std::uint32_t(bytes[4]) | std::uint32_t(bytes[5]) << 8 |
                 std::uint32_t(bytes[6]) << 16 | std::uint32_t(bytes[7]) << 24;
    head->body = source.tell();
    return true;
}

bool skip_riff_chunk(RiffSource& source, const RiffChunkHead& head, RiffPadding padding) {
    std::uint64_t target = head.body + head.size;
    if (padding == RiffPadding::word)
        target += head.size & 1;
    if (target > source.size())
        return false;
    return source.seek(target);
}

bool find_riff_chunk(RiffSource& source, const char wanted[4], RiffPadding padding,
                     RiffChunkHead* head) {
    for (;;) {
        if (!read_riff_chunk_head(source, head))
            return false;
        if (head->is(wanted))
            return true;
        if (!skip_riff_chunk(source, *head, padding))
            return false;
    }
}

}  // namespace platform
