#include "core/host_error.h"

#include "platform/host_error.h"

namespace os {

u32 host_error() { return platform::host_error(); }

}  // namespace os
