#pragma once

#include <string>

#include "tests/support/temp_device.h"

namespace test {

// Switches the log of a temporary device on or off through the registry value
// "Log", as a person would, and reads the log file back. Switches it off again
// when it goes, so that the next device starts with a closed log.
class LogSwitch {
  public:
    explicit LogSwitch(const TempDevice& device) : device_(device) {}
    ~LogSwitch();
    LogSwitch(const LogSwitch&) = delete;
    LogSwitch& operator=(const LogSwitch&) = delete;

    // Sets "Log" and lets the log see it.
    void set(unsigned value);
    // The raw bytes of "\Temp\Vellomir.exe.txt"; empty when there is none.
    std::string bytes() const;
    // Its text after the byte-order mark.
    std::wstring text() const;

  private:
    const TempDevice& device_;
};

}  // namespace test
