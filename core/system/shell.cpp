#include "core/system/shell.h"

#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/text/text.h"
#include "platform/shell/shell.h"
#include "platform/text/command_words.h"

namespace os {
namespace {

bool execute(const std::wstring& path, const std::wstring& parameters,
             const std::vector<std::wstring>& arguments) {
    std::wstring native = native_path(path);
    log() << "execute_file(" << native << "} {" << parameters << ")\n";
    return platform::shell_execute(native, arguments);
}

}  // namespace

std::vector<std::wstring> split_parameters(const std::wstring& parameters) {
    return platform::split_command(parameters);
}

bool execute_file(const std::wstring& path, const std::wstring& parameters) {
    return execute(path, parameters, split_parameters(parameters));
}

bool execute_file(const std::wstring& path, const std::vector<std::wstring>& arguments) {
    std::wstring parameters;
    for (const std::wstring& a : arguments) {
        if (!parameters.empty())
            parameters += L' ';
        bool quote = a.empty() || a.find_first_of(L" \t\"") != std::wstring::npos;
        parameters += quote ? L"\"" + a + L"\"" : a;
    }
    return execute(path, parameters, arguments);
}

bool open_url(const std::wstring& url) {
    return platform::shell_execute(L"iexplore.exe", {url});
}

}  // namespace os
