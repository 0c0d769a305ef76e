#include "platform/system/host_error.h"

#include <cerrno>

namespace platform {

unsigned host_error() {
    return static_cast<unsigned>(errno);
}

void set_host_error(unsigned code) {
    errno = static_cast<int>(code);
}

}  // namespace platform
