#include "core/system/dynamic_library.h"

#include "core/paths/path_macros.h"

DynamicLibrary::DynamicLibrary(const std::wstring& path)
    : handle_(platform::load_module(os::expand_path(path))) {}

DynamicLibrary::~DynamicLibrary() {
    handle_.reset();
}

platform::ModuleProc DynamicLibrary::procedure(const std::string& name) const {
    return platform::module_function(handle_, name);
}

namespace os {

const DynamicLibrary& shell_library() {
    static const DynamicLibrary library(L"aygshell.dll");
    return library;
}

}  // namespace os
