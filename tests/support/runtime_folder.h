#pragma once

#include <string>

#include "tests/support/temp_device.h"

namespace test {

// A fresh private folder (mode 0700) inside a temporary device, set as
// $XDG_RUNTIME_DIR for the lifetime of the object, so that the program's
// instance lock and socket, and those of child processes started meanwhile,
// lie there; the environment's value comes back afterwards.
class RuntimeFolder {
  public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    const std::string& path() const { return path_; }

  private:
    TempDevice device_;
    std::string path_;
    bool had_value_ = false;
    std::string old_value_;
};

}  // namespace test
