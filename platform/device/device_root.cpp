#include "platform/device/device_root.h"

#include <atomic>
#include <cstdlib>

#include "platform/system/mutex.h"

namespace platform {
namespace {

Mutex& root_mutex() {
    static Mutex m;
    return m;
}

std::string& override_root() REQUIRES(root_mutex()) {
    static std::string root;
    return root;
}

std::atomic<unsigned long> generation{0};

std::string from_environment() {
    if (const char* dev = std::getenv("VELLOMIR_DEVICE"); dev && *dev)
        return dev;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/vellomir/device";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/vellomir/device";
}

}  // namespace

std::string device_root() {
    MutexLock guard(root_mutex());
    if (!override_root().empty())
        return override_root();
    return from_environment();
}

void set_device_root(const std::string& host_folder) {
    MutexLock guard(root_mutex());
    override_root() = host_folder;
    generation.fetch_add(1, std::memory_order_acq_rel);
}

unsigned long device_root_generation() {
    return generation.load(std::memory_order_acquire);
}

}  // namespace platform
