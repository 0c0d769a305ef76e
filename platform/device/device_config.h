#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One storage card: a host folder that the device shows as "\<name>".
struct StorageCardConfig {
    std::wstring name;        // "Storage Card", "Storage Card2", ...
    std::string host_folder;  // absolute host path
    // Simulated sizes in bytes; without them the host volume's own are used.
    std::optional<std::uint64_t> capacity;
    std::optional<std::uint64_t> free;
};

// What the handheld would tell about itself, read from device.ini at the device
// root. Every member starts at its default, which a missing key keeps.
struct DeviceConfig {
    int screen_width = 240;
    int screen_height = 320;
    int dpi = 96;
    std::wstring platform_type = L"PocketPC";  // or "smartphone"
    unsigned language_id = 0x0409;             // the user's default language identifier
    // Host folder installed as "\Program Files\Vellomir"; empty: that folder lies
    // inside the device root like any other.
    std::string program_folder;
    // Device folder of the contacts (vCard files).
    std::wstring contacts_folder = L"\\Contacts";
    std::vector<StorageCardConfig> cards;
    std::string audio_backend = "sdl";
    // The other keys of [audio], for the backends to interpret.
    std::map<std::string, std::string> audio_options;
    // Host commands as argument vectors; the word "%1" stands for the file or
    // address (appended when no word is "%1").
    std::vector<std::string> mail_command = {"xdg-email", "--attach", "%1"};
    std::vector<std::string> browser_command = {"xdg-open", "%1"};
    // The telephony backend of [phone]: "simulation", "modemmanager" or "auto".
    std::string phone_backend = "simulation";
};

// Parses the text of a device.ini into config (which holds the defaults for what
// the text does not set). Every malformed line is skipped and described in
// errors as "device.ini:LINE: what is wrong". True when there was none.
// Relative card and program folders are taken relative to device_root.
[[nodiscard]] bool parse_device_config(const std::string& text, const std::string& device_root,
                                       DeviceConfig* config, std::vector<std::string>* errors);

// The configuration of the current device root, read once per root from its
// device.ini (defaults when there is none). The problems of a malformed file go
// to standard error once and stay readable through device_config_errors().
std::shared_ptr<const DeviceConfig> device_config();
std::vector<std::string> device_config_errors();
// Reads device.ini again at the next device_config() (after it was changed).
void reload_device_config();

}  // namespace platform
