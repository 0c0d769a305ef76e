#pragma once

namespace platform {

// Makes a write past the host's file-size limit fail like a full disk (the call
// writes less and the host's error is EFBIG) instead of ending the process with
// SIGXFSZ, so that a recording that outgrows its file stops with an event like
// any other failed write. The program's start-up calls it once, before any
// thread starts; calling it again does no harm.
void ignore_file_size_signal();

}  // namespace platform
