#pragma once

#include <string>

namespace platform {

// Writes the text to standard error at once (it is not buffered).
void write_standard_error(const std::string& text);

// Ends the process with the exit code at once: no destructors, no handlers.
[[noreturn]] void exit_process(int code);

}  // namespace platform
