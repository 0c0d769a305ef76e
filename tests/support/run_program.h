#pragma once

#include <string>
#include <vector>

namespace test {

// Runs a program found on the PATH with an argument vector (no shell), its
// output sent to /dev/null, and waits for it: its exit code, or -1 when it
// could not be started or did not exit normally.
int run_program(const std::vector<std::string>& argv);

// The same with its standard output kept in *output.
int run_program_output(const std::vector<std::string>& argv, std::string* output);

// Whether a program of that name is on the PATH.
bool has_program(const std::string& name);

}  // namespace test
