#pragma once

#include <string>
#include <vector>

namespace platform {

// One entry of the device's mount table: a device folder and the host folder
// that holds its contents.
struct Mount {
    std::wstring device_folder;  // "\", "\Program Files\Vellomir", "\Storage Card"
    std::string host_folder;
    int card = -1;  // index into DeviceConfig::cards, -1 for the others
};

// The mounts of the current device: "\" (the device root), then the installed
// program folder when the configuration names one, then every storage card.
std::vector<Mount> mount_table();

// Turns a device path ("\My Documents\x.mp3"; "/" counts as a separator too)
// into the host path that holds it. Names are found without regard to case, one
// component at a time; a component that does not exist keeps the case it was
// given, and so does everything behind it. Refused (false) when the path would
// leave its mount: a ".." component, a NUL, a symbolic link on the way. A path
// without a leading separator counts from the device root, as on the handheld.
// The first use of a device root makes its folders "\Temp", "\My Documents" and
// "\Windows".
[[nodiscard]] bool host_path(const std::wstring& device_path, std::string* host);

// The device path of a host file or folder that lies in a mount (the deepest
// mount that holds it, links on the way resolved); false when it lies in none.
[[nodiscard]] bool device_path_of_host(const std::string& host, std::wstring* device_path);

// The mount that holds the device path; false when the path is refused.
[[nodiscard]] bool find_mount(const std::wstring& device_path, Mount* mount);

// The same comparison of names that the lookup uses (Unicode case folding).
bool same_name(const std::wstring& a, const std::wstring& b);

// Whether two device paths name the same place: the same components without
// regard to case ("/" and "\" alike, empty and "." components ignored).
bool same_device_path(const std::wstring& a, const std::wstring& b);

// Makes the device root and its expected folders when they are missing; called
// by host_path, and by whoever lists the root before any path was used.
void prepare_device_root();

}  // namespace platform
