#include "core/files/streams.h"

u32 read_full(InputStream& in, void* destination, u32 n) {
    u8* out = static_cast<u8*>(destination);
    u32 total = 0;
    while (total < n) {
        const u32 got = in.read(out + total, n - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}
