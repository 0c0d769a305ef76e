#include "core/files/buffered_streams.h"

#include <algorithm>
#include <cstring>

BufferedReader::BufferedReader(InputStream* source, u32 buffer_size)
    : source_(source), buffer_(std::max<u32>(buffer_size, 1)), data_(buffer_.data()) {}

bool BufferedReader::refill() {
    position_ = 0;
    end_ = source_->read(data_, buffer_.size());
    // A source that claims more than it was asked for cannot overrun the buffer.
    if (end_ > buffer_.size())
        end_ = buffer_.size();
    return end_ != 0;
}

u32 BufferedReader::read(void* destination, u32 n) {
    auto* out = static_cast<u8*>(destination);
    u32 total = 0;
    for (;;) {
        u32 take = std::min(end_ - position_, n - total);
        if (take > 0)
            std::memcpy(out + total, data_ + position_, take);
        position_ += take;
        total += take;
        if (total == n)
            return total;
        if (!refill())
            return total;
    }
}

u32 BufferedReader::skip(u32 n) {
    u32 total = 0;
    for (;;) {
        u32 take = std::min(end_ - position_, n - total);
        position_ += take;
        total += take;
        if (total == n)
            return total;
        u32 rest = n - total;
        u32 whole = rest / buffer_.size() * buffer_.size();
        if (whole > 0) {
            // A source cannot report more than it was asked to skip.
            total += std::min(source_->skip(whole), whole);
        }
        if (!refill())
            return total;
    }
}

BufferedWriter::BufferedWriter(OutputStream* sink, u32 buffer_size)
    : sink_(sink), buffer_(std::max<u32>(buffer_size, 1)), data_(buffer_.data()) {}

BufferedWriter::~BufferedWriter() {
    if (count_ != 0)
        (void)flush();
}

u32 BufferedWriter::write(const void* source, u32 n) {
    if (n < 1)
        return 0;
    const auto* in = static_cast<const u8*>(source);
    const u32 capacity = buffer_.size();
    u32 done = 0;
    for (;;) {
        u32 take = std::min(capacity - count_, n - done);
        if (take > 0)
            std::memcpy(data_ + count_, in + done, take);
        count_ += take;
        done += take;
        if (count_ == capacity && !flush())
            return 0;
        if (done == n)
            return n;
    }
}

bool BufferedWriter::flush() {
    u32 done = 0;
    while (done < count_) {
        u32 put = sink_->write(data_ + done, count_ - done);
        if (put == 0)
            break;
        done += std::min(put, count_ - done);
    }
    if (done < count_) {
        std::memmove(data_, data_ + done, count_ - done);
        count_ -= done;
        return false;
    }
    count_ = 0;
    return true;
}
