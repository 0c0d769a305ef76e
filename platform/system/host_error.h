#pragma once

namespace platform {

// The host's code (errno) for the last failed host call on this thread, for log
// lines that say why a write or read fell short.
unsigned host_error();
// Sets it again, for code that must log between the failed call and the line
// that reports the call's own error.
void set_host_error(unsigned code);

}  // namespace platform
