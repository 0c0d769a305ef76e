#include "platform/display/device_chrome.h"

#include "platform/system/mutex.h"

namespace platform {
namespace {

struct CallLog {
    Mutex mutex;
    std::vector<std::string> calls GUARDED_BY(mutex);
};

// Never destroyed: a call may come while the program's statics are going.
CallLog& call_log() {
    static auto* instance = new CallLog;
    return *instance;
}

void record(std::string call) {
    CallLog& log = call_log();
    MutexLock lock(log.mutex);
    log.calls.push_back(std::move(call));
}

}  // namespace

bool create_menu_bar(int resource_id) {
    record("create_menu_bar " + std::to_string(resource_id));
    return false;
}

void set_full_screen(bool hide_task_bar, bool hide_input_button) {
    record("set_full_screen " + std::to_string(hide_task_bar) + " " +
           std::to_string(hide_input_button));
}

bool input_panel_up() {
    record("input_panel_up");
    return false;
}

void set_input_panel_preference(bool up) {
    record("set_input_panel_preference " + std::to_string(up));
}

void open_key_input() {
    record("open_key_input");
}

void close_key_input() {
    record("close_key_input");
}

std::vector<std::string> device_chrome_calls() {
    CallLog& log = call_log();
    MutexLock lock(log.mutex);
    return log.calls;
}

void clear_device_chrome_calls() {
    CallLog& log = call_log();
    MutexLock lock(log.mutex);
    log.calls.clear();
}

}  // namespace platform
