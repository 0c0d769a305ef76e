#pragma once

#include <string>
#include <vector>

namespace platform {

// Takes the launches in place of the host, for tests.
class LaunchRecorder {
  public:
    virtual ~LaunchRecorder() = default;
    // Whether the launch counts as started.
    [[nodiscard]] virtual bool on_launch(const std::vector<std::string>& argv) = 0;
};

// Starts a host program with an argument vector, never through a shell: every
// argument reaches the program as it stands. argv[0] without a "/" is looked up
// on PATH. Does not wait for the program; false when it could not be started.
[[nodiscard]] bool launch(const std::vector<std::string>& argv);

// Hands every later launch to the recorder instead of the host; null goes back
// to the host. The recorder is not owned.
void set_launch_recorder(LaunchRecorder* recorder);

}  // namespace platform
