#pragma once

#include <string>

namespace platform {

// The host folder that holds the device's root folder "\": $VELLOMIR_DEVICE when
// set, else $XDG_DATA_HOME/vellomir/device, else ~/.local/share/vellomir/device.
std::string device_root();

// Points the device at another host folder (tests use a fresh temporary one);
// an empty folder goes back to the environment's choice.
void set_device_root(const std::string& host_folder);

}  // namespace platform
