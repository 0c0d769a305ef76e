#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/shell/launcher.h"

namespace test {

// Records every launch instead of starting it, for the lifetime of the object.
class LaunchLog : public platform::LaunchRecorder {
  public:
    LaunchLog() { platform::set_launch_recorder(this); }
    ~LaunchLog() override { platform::set_launch_recorder(nullptr); }
    LaunchLog(const LaunchLog&) = delete;
    LaunchLog& operator=(const LaunchLog&) = delete;

    bool on_launch(const std::vector<std::string>& argv) override {
        std::lock_guard<std::mutex> guard(mutex_);
        launches_.push_back(argv);
        return starts;
    }
    std::vector<std::vector<std::string>> launches() {
        std::lock_guard<std::mutex> guard(mutex_);
        return launches_;
    }

    // What a recorded launch answers.
    bool starts = true;

  private:
    std::mutex mutex_;
    std::vector<std::vector<std::string>> launches_;
};

}  // namespace test
