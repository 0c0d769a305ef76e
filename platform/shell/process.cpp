#include "platform/shell/process.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void write_standard_error(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t put = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        done += static_cast<size_t>(put);
    }
}

void exit_process(int code) {
    _exit(code);
}

}  // namespace platform
