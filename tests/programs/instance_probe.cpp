// A second copy of the program, as far as the single-instance check goes, for
// the tests that start one:
//   instance_probe second TEXT   the check with TEXT as the command line; exits
//                                0 when a running copy was found, 1 when not
//   instance_probe first         the check, then listens as a running copy does
//                                and writes "ready" on a line; runs until killed
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/active/single_instance.h"
#include "platform/text/utf8.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "second") == 0)
        return os::show_running_instance_open_bracket(platform::from_utf8(argv[2]), L"Vellomir")
                   ? 0
                   : 1;
    if (argc == 2 && std::strcmp(argv[1], "first") == 0) {
        if (os::show_running_instance_open_bracket(L"", L"Vellomir"))
            return 2;
        platform::WindowId window = platform::create_window(
            L"main", [](const platform::Message&) { return std::intptr_t{0}; });
        auto server = os::listen_for_other_instances(L"Vellomir", window);
        if (!server)
            return 3;
        os::show_running_instance_close_bracket();
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 64;
}
