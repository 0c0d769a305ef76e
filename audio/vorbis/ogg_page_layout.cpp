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
// A page's header with the most lacing values.
constexpr u32 max_page_header = page_header_size + 255;

u32 le32(const u8* p) {
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

// The chain of whole pages from position 0, followed as the file's bytes come
// in: where the page last taken starts, and where the next one must start (or,
// once the chain has ended, where it ended).
struct PageChain {
    u64 last_start = 0;
    u64 next = 0;
    bool taken = false;
    bool ended = false;
    // The pages break one of the rules of the layout, or there is none.
    bool broken = false;
    bool have_serial = false;
    u32 serial = 0;
    bool stream_ended = false;

    // Takes the pages that start at or before until and whose header and
    // lacing lie in bytes, the stream's bytes [base, held_end) of size in all.
    // False when a page's header is not in bytes yet.
    bool follow(const u8* bytes, u64 base, u64 held_end, u64 size, u64 until) {
        while (!ended && !broken && next <= until) {
            if (next + page_header_size > size) {
                ended = true;
                break;
            }
            if (next + page_header_size > held_end)
                return false;
            const u8* head = bytes + (next - base);
            if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) {
                ended = true;
                break;
            }
            const u32 segments = head[26];
            if (next + page_header_size + segments > size) {
                ended = true;
                break;
            }
            if (next + page_header_size + segments > held_end)
                return false;
            const u8* lacing = head + page_header_size;
            u64 body = 0;
            for (u32 i = 0; i < segments; ++i) body += lacing[i];
            const u64 after = next + page_header_size + segments + body;
            if (after > size) {
                ended = true;
                break;
            }
            take(head[5], le32(head + 14));
            if (broken)
                return true;
            last_start = next;
            taken = true;
            next = after;
        }
        if (ended && !taken)
            broken = true;
        return true;
    }

    // The page with these flags and serial number follows the pages taken.
    void take(u8 flags, u32 page_serial) {
        if (!have_serial || page_serial != serial) {
            // A stream begins with its first page, and only behind the last
            // page of the stream before.
            if ((have_serial && !stream_ended) || !(flags & flag_bos)) {
                broken = true;
                return;
            }
            serial = page_serial;
            have_serial = true;
        } else if (stream_ended) {
            broken = true;
            return;
        }
        stream_ended = (flags & flag_eos) != 0;
    }
};

}  // namespace

bool ogg_pages_laid_out_cleanly(SeekableInputStream& in) {
    if (!in.is_open())
        return false;
    const u64 size = in.size();
    if (!in.seek(0))
        return false;
    // The file is read once, in pieces: each piece is searched for "OggS"
    // while the page chain is followed through it. Every pattern must start a
    // page of the chain or stand where the chain ends (a last page cut short).
    // Kept from one piece to the next: a page header not yet whole, and the
    // last three bytes, which may begin a pattern that the next piece ends.
    std::vector<u8> window(scan_piece + max_page_header);
    PageChain chain;
    u64 base = 0;
    u32 held = 0;
    u64 scan = 0;
    for (;;) {
        const u32 want = u32(std::min<u64>(scan_piece, size - (base + held)));
        const u32 got = read_full(in, window.data() + held, want);
        if (got != want)
            return false;
        held += got;
        const u64 held_end = base + held;
        const bool at_end = held_end == size;
        for (; scan + 4 <= held_end; ++scan) {
            const u8* at = window.data() + (scan - base);
            if (at[0] != 'O' || std::memcmp(at, "OggS", 4) != 0)
                continue;
            // The pages up to the pattern are taken first; a page header cut
            // by the piece's end waits for the next piece.
            if (!chain.follow(window.data(), base, held_end, size, scan))
                break;
            if (chain.broken)
                return false;
            if (!(chain.taken && scan == chain.last_start) && !(chain.ended && scan == chain.next))
                return false;
        }
        chain.follow(window.data(), base, held_end, size, ~u64(0));
        if (chain.broken)
            return false;
        if (at_end)
            return chain.ended;
        u64 keep_from = scan;
        if (!chain.ended)
            keep_from = std::min(keep_from, chain.next);
        const u32 kept = u32(held_end - keep_from);
        std::memmove(window.data(), window.data() + (keep_from - base), kept);
        base = keep_from;
        held = kept;
    }
}
