#pragma once

#include <string>

namespace platform {

// The host folder that holds the device's root folder "\": $VELLOMIR_DEVICE when
// set, else $XDG_DATA_HOME/vellomir/device, else ~/.local/share/vellomir/device.
std::string device_root();

// Points the device at another host folder (tests use a fresh temporary one);
// an empty folder goes back to the environment's choice.
void set_device_root(const std::string& host_folder);

// Changes whenever set_device_root is called, so that what is kept per device
// (its configuration, its prepared folders) is read again for a new root.
unsigned long device_root_generation();

}  // namespace platform
