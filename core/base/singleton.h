#pragma once

#include "core/log/log.h"

// The one-instance rule for the system's central objects: the live instance of T
// is reachable from anywhere, and constructing a second one while the first lives
// is a fatal error. Construction and destruction happen on the GUI thread only.
template <typename T>
class Singleton {
  public:
    static T* instance() { return instance_; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    // instance is the whole object, also when this base is not its first base.
    explicit Singleton(T* instance) {
        if (instance_)
            os::gluck(L"Singleton::Singleton()", L"Singleton is already instantiated");
        instance_ = instance;
    }
    ~Singleton() { instance_ = nullptr; }

  private:
    static inline T* instance_ = nullptr;
};
