#pragma once

#include <string>

namespace test {

// A fresh, empty device root in a temporary host folder for the lifetime of the
// object; the device points back to the environment's root afterwards.
class TempDevice {
  public:
    TempDevice();
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    // Host path of the device root.
    const std::string& root() const { return root_; }
    // Host path of a device-relative path written with '/' ("Temp/x.txt").
    std::string host(const std::string& relative) const { return root_ + "/" + relative; }
    // Puts count files "Record 0.mp3" .. into "My Documents\My Tallumo", each holding content.
    void add_recordings(int count, const std::string& content = std::string()) const;
    // Writes the device's device.ini and makes the device read it again.
    void write_device_ini(const std::string& text) const;

  private:
    std::string root_;
};

// Writes bytes to a host file (creating its folder); reads a whole host file.
void write_host_file(const std::string& path, const std::string& bytes);
std::string read_host_file(const std::string& path);

}  // namespace test
