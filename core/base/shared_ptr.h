#pragma once

#include <atomic>

// An owning pointer with a separate, heap-allocated atomic count: the last handle
// deletes the object through its (virtual) destructor. Handles of one object may
// be copied and dropped on different threads; a single handle is used by one
// thread at a time.
template <typename T>
class SharedPtr {
  public:
    SharedPtr() : object_(nullptr), count_(nullptr) {}
    explicit SharedPtr(T* object) : object_(object), count_(new std::atomic<long>(1)) {}
    SharedPtr(const SharedPtr& other) : object_(other.object_), count_(other.count_) { retain(); }
    // A handle of a derived object as a handle of its base.
    template <typename U>
    SharedPtr(const SharedPtr<U>& other) : object_(other.object_), count_(other.count_) {
        retain();
    }
    ~SharedPtr() { release(); }

    SharedPtr& operator=(const SharedPtr& other) {
        if (object_ == other.object_)
            return *this;
        other.retain();
        release();
        object_ = other.object_;
        count_ = other.count_;
        return *this;
    }

    // Holds object with a count of its own; nothing happens when it is held already.
    void reset(T* object = nullptr) {
        if (object == object_)
            return;
        release();
        object_ = object;
        count_ = new std::atomic<long>(1);
    }

    // Lets go of the object; the last handle deletes it. The handle is empty
    // afterwards, so a later release or destruction counts nothing twice.
    void release() {
        if (count_ && count_->fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete object_;
            delete count_;
        }
        object_ = nullptr;
        count_ = nullptr;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    long use_count() const { return count_ ? count_->load(std::memory_order_acquire) : 0; }

  private:
    template <typename U>
    friend class SharedPtr;

    void retain() const {
        if (count_)
            count_->fetch_add(1, std::memory_order_relaxed);
    }

    T* object_;
    std::atomic<long>* count_;
};
