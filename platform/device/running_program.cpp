#include "platform/device/running_program.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/device/device_fs.h"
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

std::wstring file_name_of(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The executable's own file when it is an installed copy of the program on the
// device, else the program's installed path: a build, a test or a tool run from
// elsewhere (even from a build tree mounted as the program folder) reads the
// device's installed folder as the program does.
std::wstring own_file() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::wstring device;
    if (n > 0 && device_path_of_host(std::string(buffer, static_cast<size_t>(n)), &device) &&
        same_name(file_name_of(device), file_name_of(program_file)))
        return device;
    return program_file;
}

}  // namespace

std::wstring running_program_file() {
    Setting& s = setting();
    {
        MutexLock lock(s.mutex);
        if (s.set)
            return s.path;
    }
    const char* handed = std::getenv(kVariable);
    std::wstring path = handed && *handed ? from_utf8(handed) : own_file();
    MutexLock lock(s.mutex);
    if (!s.set) {
        s.path = path;
        s.set = true;
    }
    return s.path;
}

void set_running_program_file(const std::wstring& device_path) {
    if (device_path.empty())
        unsetenv(kVariable);
    else
        setenv(kVariable, to_utf8(device_path).c_str(), 1);
    Setting& s = setting();
    MutexLock lock(s.mutex);
    // Empty: found again at the next use, as at start.
    s.path = device_path;
    s.set = !device_path.empty();
}

}  // namespace platform
