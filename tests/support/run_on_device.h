#pragma once

#include <string>
#include <vector>

namespace test {

// Runs a program of ours (by argument vector, see run_program.h) on the device
// at the host folder device_root: the child finds it through VELLOMIR_DEVICE,
// as every process of a device does. Its exit code; its standard output goes to
// *output when given.
int run_on_device(const std::string& device_root, const std::vector<std::string>& argv,
                  std::string* output = nullptr);

}  // namespace test
