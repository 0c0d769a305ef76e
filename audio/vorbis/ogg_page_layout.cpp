#include "audio/vorbis/ogg_page_layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/types.h"

namespace {

constexpr u32 page_header_size = 27;
constexpr u8 flag_bos = 0x02;
constexpr u8 flag_eos = 0x04;
constexpr u32 scan_piece = 65536;

u32 read_full(SeekableInputStream& in, u8* out, u32 n) {
    u32 total = 0;
    while (total < n) {
        const u32 got = in.read(out + total, n - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

u32 le32(const u8* p) {
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

// The starts of the whole pages from position 0, and where they end; false
// when the pages break one of the rules of the layout.
bool walk_pages(SeekableInputStream& in, u64 size, std::vector<u64>& starts, u64& end) {
    u64 at = 0;
    bool have_serial = false;
    u32 serial = 0;
    bool ended = false;
    while (at + page_header_size <= size) {
        u8 head[page_header_size];
        if (at > 0xFFFFFFFFu || !in.seek(u32(at)) ||
            read_full(in, head, page_header_size) != page_header_size)
            return false;
        if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0)
            break;
        u8 lacing[255];
        const u32 segments = head[26];
        if (read_full(in, lacing, segments) != segments)
            break;
        u64 body = 0;
        for (u32 i = 0; i < segments; ++i) body += lacing[i];
        const u64 next = at + page_header_size + segments + body;
        if (next > size)
            break;
        const u8 flags = head[5];
        const u32 page_serial = le32(head + 14);
        if (!have_serial || page_serial != serial) {
            // A stream begins with its first page, and only behind the last
            // page of the stream before.
            if ((have_serial && !ended) || !(flags & flag_bos))
                return false;
            serial = page_serial;
            have_serial = true;
        } else if (ended) {
            return false;
        }
        ended = (flags & flag_eos) != 0;
        starts.push_back(at);
        at = next;
    }
    end = at;
    return !starts.empty();
}

}  // namespace

bool ogg_pages_laid_out_cleanly(SeekableInputStream& in) {
    if (!in.is_open())
        return false;
    const u64 size = in.size();
    std::vector<u64> starts;
    u64 end = 0;
    try {
        if (!walk_pages(in, size, starts, end))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Every "OggS" must start one of the pages walked, or a last page cut short
    // right behind them.
    std::vector<u8> piece(scan_piece + 3);
    u64 at = 0;
    u32 carried = 0;
    while (at < size) {
        if (!in.seek(u32(at)))
            return false;
        const u32 got = read_full(in, piece.data() + carried, scan_piece);
        if (got == 0)
            return false;
        const u32 held = carried + got;
        const u64 base = at - carried;
        for (u32 i = 0; i + 4 <= held; ++i) {
            if (piece[i] != 'O' || std::memcmp(&piece[i], "OggS", 4) != 0)
                continue;
            const u64 found = base + i;
            if (found == end)
                continue;
            if (!std::binary_search(starts.begin(), starts.end(), found))
                return false;
        }
        // The last three bytes may begin a pattern that the next piece ends.
        carried = std::min<u32>(held, 3);
        std::memmove(piece.data(), piece.data() + held - carried, carried);
        at += got;
    }
    return true;
}
