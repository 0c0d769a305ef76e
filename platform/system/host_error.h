#pragma once

namespace platform {

// The host's code (errno) for the last failed host call on this thread, for log
// lines that say why a write or read fell short.
unsigned host_error();

}  // namespace platform
