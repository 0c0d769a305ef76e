#include "platform/device/shell_folders.h"

namespace platform {

const wchar_t* const program_file = L"\\Program Files\\Vellomir\\Vellomir.exe";
const wchar_t* const program_folder = L"\\Program Files\\Vellomir";

std::wstring special_folder(int csidl) {
    // The folders of an English Windows Mobile device.
    switch (csidl) {
        case 2:
            return L"\\Windows\\Start Menu\\Programs";
        case 5:
            return L"\\My Documents";
        case 7:
            return L"\\Windows\\StartUp";
        case 11:
            return L"\\Windows\\Start Menu";
        case 36:
            return L"\\Windows";
        case 38:
            return L"\\Program Files";
        default:
            return std::wstring();
    }
}

}  // namespace platform
