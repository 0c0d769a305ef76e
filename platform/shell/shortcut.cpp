#include "platform/shell/shortcut.h"

#include "platform/device/host_file.h"
#include "platform/text/utf16.h"

namespace platform {

std::string shortcut_text(const std::wstring& command) {
    std::wstring text = std::to_wstring(utf16_length(command)) + L"#" + command;
    return std::string("\xFF\xFE") + wide_to_utf16le(text);
}

bool create_shortcut(const std::wstring& device_path, const std::wstring& command) {
    std::string bytes = shortcut_text(command);
    HostFile file;
    if (!file.open(device_path, OpenMode::write_create_always))
        return false;
    return file.write(bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size());
}

}  // namespace platform
