#include "core/base/shared_buffer.h"

#include <cstring>

namespace {
u8 empty_byte = 0;
}

SharedBuffer::Rep* SharedBuffer::make_rep(u32 capacity) {
    Rep* rep = new Rep;
    rep->refs.store(1, std::memory_order_relaxed);
    rep->data = new u8[capacity];
    rep->capacity = capacity;
    return rep;
}

void SharedBuffer::drop(Rep* rep) {
    if (rep && rep->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete[] rep->data;
        delete rep;
    }
}

SharedBuffer::SharedBuffer() : rep_(make_rep(0)), offset_(0), size_(0) {}

SharedBuffer::SharedBuffer(u32 size) : rep_(make_rep(size)), offset_(0), size_(size) {}

SharedBuffer::SharedBuffer(u32 size, const void* source) : SharedBuffer(size) {
    if (size)
        std::memcpy(rep_->data, source, size);
}

SharedBuffer::SharedBuffer(const SharedBuffer& other)
    : rep_(other.rep_), offset_(other.offset_), size_(other.size_) {
    if (rep_)
        rep_->refs.fetch_add(1, std::memory_order_relaxed);
}

SharedBuffer::SharedBuffer(const SharedBuffer& other, u32 offset, u32 size)
    : rep_(other.rep_), offset_(0), size_(0) {
    if (rep_)
        rep_->refs.fetch_add(1, std::memory_order_relaxed);
    u32 start = offset < other.size_ ? offset : other.size_;
    u32 room = other.size_ - start;
    offset_ = other.offset_ + start;
    size_ = size < room ? size : room;
}

SharedBuffer& SharedBuffer::operator=(const SharedBuffer& other) {
    // Take the new array before letting go of the old one: assigning a view of
    // the same array (or itself) never frees it.
    if (other.rep_)
        other.rep_->refs.fetch_add(1, std::memory_order_relaxed);
    drop(rep_);
    rep_ = other.rep_;
    offset_ = other.offset_;
    size_ = other.size_;
    return *this;
}

SharedBuffer::~SharedBuffer() {
    drop(rep_);
}

void SharedBuffer::release() {
    drop(rep_);
    rep_ = nullptr;
    offset_ = 0;
    size_ = 0;
}

const u8* SharedBuffer::bytes() const {
    return rep_ ? rep_->data + offset_ : &empty_byte;
}

u8* SharedBuffer::data() {
    if (!rep_)
        return &empty_byte;
    if (rep_->refs.load(std::memory_order_acquire) == 1)
        return rep_->data + offset_;
    Rep* copy = make_rep(size_);
    if (size_)
        std::memcpy(copy->data, rep_->data + offset_, size_);
    drop(rep_);
    rep_ = copy;
    offset_ = 0;
    return rep_->data;
}

void SharedBuffer::fill(u8 value) {
    if (size_)
        std::memset(data(), value, size_);
}

u32 SharedBuffer::copy_from(u32 pos, const SharedBuffer& source) {
    if (pos >= size_)
        return 0;
    u32 room = size_ - pos;
    u32 n = source.size() < room ? source.size() : room;
    if (n == 0)
        return 0;
    // Keep the source's bytes alive and unchanged while ours may be copied.
    SharedBuffer keep(source);
    std::memmove(data() + pos, keep.bytes(), n);
    return n;
}

long SharedBuffer::use_count() const {
    return rep_ ? rep_->refs.load(std::memory_order_acquire) : 0;
}
