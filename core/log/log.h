#pragma once

#include <string>

#include "core/files/streams.h"

namespace os {

// The current log stream; fetched afresh for every line, from any thread.
LogStream& log();

// Whether the last os::log() call found logging switched on.
bool is_log_enabled();

// The fatal failure: writes "Gluck: " + message + " @ " + location to the log
// and to standard error, flushes, and ends the process with a non-zero code.
[[noreturn]] void gluck(const std::wstring& location, const std::wstring& message);

}  // namespace os
