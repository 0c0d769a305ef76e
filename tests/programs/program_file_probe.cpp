// Prints the device path the running executable takes for its own file, for
// the tests that copy it onto a device under various names.
#include <cstdio>

#include "platform/device/running_program.h"
#include "platform/text/utf8.h"

int main() {
    std::printf("%s\n", platform::to_utf8(platform::running_program_file()).c_str());
    return 0;
}
