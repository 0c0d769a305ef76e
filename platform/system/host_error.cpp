#include "platform/system/host_error.h"

#include <cerrno>

namespace platform {

unsigned host_error() {
    return static_cast<unsigned>(errno);
}

}  // namespace platform
