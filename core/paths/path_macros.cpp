#include "core/paths/path_macros.h"

#include "core/log/log.h"
#include "platform/device/running_program.h"
#include "platform/device/shell_folders.h"

namespace os {
namespace {

struct ProgramValues {
    std::wstring full_name;
    std::wstring folder;
    std::wstring name;
};

// Filled once, by whichever thread expands first (the log expands from audio
// threads too); a function-local static is initialised exactly once.
const ProgramValues& program_values() {
    static const ProgramValues values = [] {
        ProgramValues v;
        v.full_name = get_app_path();
        size_t slash = v.full_name.find_last_of(L"\\/");
        if (slash == std::wstring::npos) {
            v.name = v.full_name;
        } else {
            v.folder = v.full_name.substr(0, slash);
            v.name = v.full_name.substr(slash + 1);
        }
        return v;
    }();
    return values;
}

struct Macro {
    const wchar_t* text;
    int csidl;  // 0 for the program values
    const std::wstring ProgramValues::*value;
};

const Macro macros[] = {
    {L"%app_full_name%", 0, &ProgramValues::full_name},
    {L"%app_path%", 0, &ProgramValues::folder},
    {L"%app_name%", 0, &ProgramValues::name},
    {L"%my_documents%", CSIDL_PERSONAL, nullptr},
    {L"%windows%", CSIDL_WINDOWS, nullptr},
    {L"%startup%", CSIDL_STARTUP, nullptr},
    {L"%programs%", CSIDL_PROGRAMS, nullptr},
    {L"%start_menu%", CSIDL_STARTMENU, nullptr},
    {L"%program_files%", CSIDL_PROGRAM_FILES, nullptr},
};

}  // namespace

std::wstring expand_path(const std::wstring& path) {
    const ProgramValues& values = program_values();
    std::wstring result;
    size_t rest = 0;
    for (const Macro& m : macros) {
        std::wstring text = m.text;
        if (path.compare(0, text.size(), text) != 0)
            continue;
        result = m.value ? values.*(m.value) : get_special_folder(m.csidl);
        rest = text.size();
        break;
    }
    result.reserve(result.size() + path.size() - rest);
    for (size_t i = rest; i < path.size(); ++i) result += path[i] == L'/' ? L'\\' : path[i];
    return result;
}

std::wstring native_path(const std::wstring& path) {
    return expand_path(path);
}

std::wstring get_app_path() {
    std::wstring path = platform::running_program_file();
    if (path.size() >= 1024)
        gluck(L"get_app_path()", L"path is more then MAX_PATH long");
    return path;
}

std::wstring get_special_folder(int csidl) {
    return platform::special_folder(csidl);
}

}  // namespace os
