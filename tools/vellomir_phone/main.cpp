// vellomir-phone: drives the simulated phone of the device in $VELLOMIR_DEVICE
// (or the default device root); see platform/phone/phone_command.h.
#include <iostream>

#include "platform/phone/phone_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return platform::run_phone_command(args, std::cout, std::cerr);
}
