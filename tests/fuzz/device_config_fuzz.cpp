// device.ini text through the parser: every line is either taken or reported,
// and what is taken stays within what a device can be.

#include <string>
#include <vector>

#include "platform/device/device_config.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), data ? size : 0);
    platform::DeviceConfig config;
    std::vector<std::string> errors;
    const bool clean = platform::parse_device_config(text, "/device", &config, &errors);
    fuzz::expect(clean == errors.empty(), "a clean text is one without reports");
    // One report a line at most, and one card a line at most.
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    fuzz::check_bounded(errors.size(), lines);
    fuzz::check_bounded(config.cards.size(), lines);
    for (int side : {config.screen_width, config.screen_height, config.dpi})
        fuzz::expect(side > 0 && side <= 16384, "the screen's sizes are from 1 to 16384");
    fuzz::expect(config.language_id <= 0xFFFF, "the language is a 16-bit identifier");
    fuzz::expect(!config.mail_command.empty() && !config.browser_command.empty(),
                 "the shell's commands have words");
    fuzz::expect(!config.audio_backend.empty(), "there is a sound backend");
    fuzz::expect(!config.contacts_folder.empty() &&
                     (config.contacts_folder[0] == L'\\' || config.contacts_folder[0] == L'/'),
                 "the contacts folder is a device path");
    fuzz::expect(config.phone_backend == "simulation" || config.phone_backend == "modemmanager" ||
                     config.phone_backend == "auto",
                 "the phone backend is one of three");
    for (const platform::StorageCardConfig& card : config.cards) {
        // A card is one folder of the device's root, on a host folder.
        fuzz::expect(!card.name.empty() && card.name != L"." && card.name != L".." &&
                         card.name.find_first_of(std::wstring(L"\\/\0", 3)) == std::wstring::npos,
                     "a card is one folder of the root");
        fuzz::expect(!card.host_folder.empty() && card.host_folder[0] == '/',
                     "a card lies on an absolute host folder");
        fuzz::expect(!card.capacity || !card.free || *card.free <= *card.capacity,
                     "a card has no more free than it holds");
    }
    fuzz::expect(config.program_folder.empty() || config.program_folder[0] == '/',
                 "the program folder is an absolute host folder");
    return 0;
}
