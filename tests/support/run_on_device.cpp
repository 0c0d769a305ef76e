#include "tests/support/run_on_device.h"

#include <cstdlib>

#include "tests/support/run_program.h"

namespace test {

int run_on_device(const std::string& device_root, const std::vector<std::string>& argv,
                  std::string* output) {
    const char* before = std::getenv("VELLOMIR_DEVICE");
    std::string saved = before ? before : "";
    setenv("VELLOMIR_DEVICE", device_root.c_str(), 1);
    std::string ignored;
    int code = run_program_output(argv, output ? output : &ignored);
    if (before)
        setenv("VELLOMIR_DEVICE", saved.c_str(), 1);
    else
        unsetenv("VELLOMIR_DEVICE");
    return code;
}

}  // namespace test
