#include "platform/device/running_program.h"

#include <cstdlib>

#include "platform/device/shell_folders.h"
#include "platform/system/mutex.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

constexpr const char* kVariable = "VELLOMIR_PROGRAM_FILE";

struct Setting {
    Mutex mutex;
    bool set GUARDED_BY(mutex) = false;
    std::wstring path GUARDED_BY(mutex);
};

Setting& setting() {
    static Setting s;
    return s;
}

}  // namespace

std::wstring running_program_file() {
    Setting& s = setting();
    MutexLock lock(s.mutex);
    if (!s.set) {
        const char* handed = std::getenv(kVariable);
        s.path = handed && *handed ? from_utf8(handed) : std::wstring(program_file);
        s.set = true;
    }
    return s.path;
}

void set_running_program_file(const std::wstring& device_path) {
    Setting& s = setting();
    MutexLock lock(s.mutex);
    s.path = device_path.empty() ? std::wstring(program_file) : device_path;
    s.set = true;
    if (device_path.empty())
        unsetenv(kVariable);
    else
        setenv(kVariable, to_utf8(device_path).c_str(), 1);
}

}  // namespace platform
