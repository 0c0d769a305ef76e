#pragma once

#include <string>

#include "core/files/streams.h"

namespace os {

// The current log stream; fetched afresh for every line, from any thread.
LogStream& log();

// Whether the last os::log() call found logging switched on.
bool is_log_enabled();

// A start of the program does not know at first whether it is the running
// copy or one that hands its command line to the running copy and ends; the
// log file is the running copy's, and such a start must not empty it. From
// hold_log on, the lines are kept in memory (a bounded amount) instead of
// being written. release_log then writes them: for the running copy
// (own_log) into a log file that starts empty, as every switch-on does; for
// a start that hands over appended to the file, as every later line of that
// process is, so that it never empties it. Without a hold, release_log does
// nothing.
void hold_log();
void release_log(bool own_log);

// The fatal failure: writes "Gluck: " + message + " @ " + location to the log
// and to standard error, flushes, and ends the process with a non-zero code.
[[noreturn]] void gluck(const std::wstring& location, const std::wstring& message);

}  // namespace os
