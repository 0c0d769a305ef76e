#include "platform/device/host_folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {

bool make_folders(const std::string& host_path) {
    for (size_t i = 1; i <= host_path.size(); ++i) {
        if (i == host_path.size() || host_path[i] == '/') {
            std::string part = host_path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

}  // namespace platform
