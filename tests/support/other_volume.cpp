#include "tests/support/other_volume.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

OtherVolumeFolder::OtherVolumeFolder(const std::string& than) {
    struct stat reference;
    if (stat(than.c_str(), &reference) != 0)
        return;
    std::string candidates[] = {"/dev/shm", std::string("/run/user/") + std::to_string(getuid()),
                                "/run"};
    for (const std::string& base : candidates) {
        struct stat st;
        if (stat(base.c_str(), &st) != 0 || st.st_dev == reference.st_dev)
            continue;
        std::string pattern = base + "/vellomir-volume-XXXXXX";
        if (mkdtemp(pattern.data())) {
            folder_ = pattern;
            return;
        }
    }
}

OtherVolumeFolder::~OtherVolumeFolder() {
    if (folder_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace test
