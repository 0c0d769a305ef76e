#pragma once

#include <string>

namespace platform {

// A shared library of the host (the installer's setup library), loaded with its
// own symbols kept to itself. Its functions are reachable while the object
// lives; the library itself stays mapped until the process ends, when its
// global objects are destroyed.
class SharedLibrary {
  public:
    explicit SharedLibrary(const std::string& host_path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool is_loaded() const { return handle_ != nullptr; }
    // Why loading failed; empty when it did not.
    const std::string& error() const { return error_; }
    // The function exported under the name, as the caller's type; null when the
    // library or the function is missing.
    template <typename Function>
    Function function(const std::string& name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

  private:
    void* symbol(const std::string& name) const;

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform
