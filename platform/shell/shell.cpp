#include "platform/shell/shell.h"

#include <sys/stat.h>

#include "platform/device/device_config.h"
#include "platform/device/device_fs.h"
#include "platform/device/shell_folders.h"
#include "platform/shell/launcher.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

// The command's words with "%1" replaced by the value, or the value appended
// when no word is "%1".
std::vector<std::string> with_argument(const std::vector<std::string>& command,
                                       const std::string& value) {
    std::vector<std::string> argv;
    bool placed = false;
    for (const std::string& word : command) {
        if (word == "%1") {
            argv.push_back(value);
            placed = true;
        } else {
            argv.push_back(word);
        }
    }
    if (!placed)
        argv.push_back(value);
    return argv;
}

bool existing_file(const std::wstring& device_path, std::string* host) {
    struct stat st;
    return host_path(device_path, host) && stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> shell_command(const std::wstring& device_path,
                                       const std::vector<std::wstring>& arguments) {
    auto config = device_config();
    if (same_name(device_path, L"iexplore.exe") ||
        same_device_path(device_path, L"\\Windows\\iexplore.exe")) {
        if (arguments.empty() || arguments[0].empty())
            return {};
        std::string address = to_utf8(arguments[0]);
        // An address that looks like an option would change what the browser does.
        if (address[0] == '-')
            return {};
        return with_argument(config->browser_command, address);
    }
    if (same_device_path(device_path, L"\\Windows\\Tmail.exe")) {
        for (size_t i = 0; i + 1 < arguments.size(); ++i) {
            if (arguments[i] != L"-attach")
                continue;
            std::string file;
            if (!existing_file(arguments[i + 1], &file))
                return {};
            return with_argument(config->mail_command, file);
        }
        return {};
    }
    if (same_device_path(device_path, program_file)) {
        // The installed program is a host executable under the device's name.
        std::string file;
        if (!host_path(program_file, &file))
            return {};
        std::vector<std::string> argv = {file};
        for (const std::wstring& a : arguments) argv.push_back(to_utf8(a));
        return argv;
    }
    std::string file;
    if (!existing_file(device_path, &file))
        return {};
    return with_argument(config->browser_command, file);
}

bool shell_execute(const std::wstring& device_path, const std::vector<std::wstring>& arguments) {
    std::vector<std::string> argv = shell_command(device_path, arguments);
    return !argv.empty() && launch(argv);
}

}  // namespace platform
