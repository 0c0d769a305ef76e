#pragma once

#include <string>

namespace test {

// A temporary host folder on another file system than the given host path
// (/dev/shm or /run/user/..., whichever differs), removed with the object.
// folder() is empty when the host offers none; tests then skip.
class OtherVolumeFolder {
  public:
    explicit OtherVolumeFolder(const std::string& than);
    ~OtherVolumeFolder();
    OtherVolumeFolder(const OtherVolumeFolder&) = delete;
    OtherVolumeFolder& operator=(const OtherVolumeFolder&) = delete;

    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};

}  // namespace test
