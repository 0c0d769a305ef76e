#include "tests/support/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace test {

u32 MemoryStream::read(void* destination, u32 n) {
    reads.push_back(n);
    if (position >= bytes.size())
        return 0;
    u32 take = std::min<u32>(n, static_cast<u32>(bytes.size()) - position);
    std::memcpy(destination, bytes.data() + position, take);
    position += take;
    return take;
}

u32 MemoryStream::skip(u32 n) {
    skips.push_back(n);
    position += n;
    return n;
}

u32 MemoryStream::write(const void* source, u32 n) {
    writes.push_back(n);
    u32 take = n;
    if (write_room >= 0) {
        take = static_cast<u32>(std::min<long long>(n, write_room));
        write_room -= take;
    }
    if (bytes.size() < position + take)
        bytes.resize(position + take);
    std::memcpy(bytes.data() + position, source, take);
    position += take;
    return take;
}

bool MemoryStream::seek(u32 to) {
    position = to;
    return true;
}

}  // namespace test
