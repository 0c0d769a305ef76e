#include "tests/support/temp_device.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/device/device_config.h"
#include "platform/device/device_root.h"

namespace test {

TempDevice::TempDevice() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vellomir-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    platform::set_device_root(root_);
}

TempDevice::~TempDevice() {
    platform::set_device_root("");
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::remove_all(root_, ignored) != static_cast<std::uintmax_t>(-1))
        return;
    // A test that made a folder read-only keeps a user other than root from
    // emptying it: every folder is opened up again, and then removed.
    for (fs::recursive_directory_iterator it(root_, ignored), end; it != end; it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

void TempDevice::add_recordings(int count, const std::string& content) const {
    std::filesystem::create_directories(host("My Documents/My Tallumo"));
    for (int i = 0; i < count; ++i) {
        std::ofstream out(host("My Documents/My Tallumo/Record " + std::to_string(i) + ".mp3"),
                          std::ios::binary | std::ios::trunc);
        out << content;
    }
}

void TempDevice::write_device_ini(const std::string& text) const {
    write_host_file(host("device.ini"), text);
    platform::reload_device_config();
}

void write_host_file(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_host_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test
