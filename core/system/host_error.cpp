#include "core/system/host_error.h"

#include "platform/system/host_error.h"

namespace os {

u32 host_error() {
    return platform::host_error();
}

}  // namespace os
