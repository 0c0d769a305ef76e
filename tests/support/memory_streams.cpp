#include "tests/support/memory_streams.h"

#include <cstring>

namespace test {

u32 MemoryInputStream::read(void* destination, u32 n) {
    if (position_ >= bytes_.size()) return 0;
    u32 left = static_cast<u32>(bytes_.size()) - position_;
    u32 count = n < left ? n : left;
    std::memcpy(destination, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

u32 MemoryInputStream::skip(u32 n) {
    u32 left = position_ < bytes_.size() ? static_cast<u32>(bytes_.size()) - position_ : 0;
    u32 count = n < left ? n : left;
    position_ += count;
    return count;
}

}  // namespace test
