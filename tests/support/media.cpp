#include "tests/support/media.h"

#include "tests/support/temp_device.h"

namespace test {

std::string media_path(const std::string& name) {
    return std::string(VELLOMIR_TEST_MEDIA) + "/" + name;
}

std::string asset_path(const std::string& relative) {
    return std::string(VELLOMIR_ASSETS) + "/" + relative;
}

std::string read_media(const std::string& name) {
    return read_host_file(media_path(name));
}

}  // namespace test
