#pragma once

#include <string>

#include "platform/shell/module_table.h"

// A library loaded by name for the life of the object; its functions are asked
// for by name, and users check both the library and the function before a call.
class DynamicLibrary {
  public:
    // Loads the library at os::expand_path(path); a failure leaves it unloaded.
    explicit DynamicLibrary(const std::wstring& path);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool is_loaded() const { return handle_ != nullptr; }
    // The function of that name, null when it or the library is missing.
    platform::ModuleProc procedure(const std::string& name) const;
    // The same, as the function type the caller expects.
    template <typename Function>
    Function function(const std::string& name) const {
        return reinterpret_cast<Function>(procedure(name));
    }

  private:
    platform::ModuleHandle handle_;
};

namespace os {

// The shell library "aygshell.dll", loaded at its first use and kept until exit;
// the call notification looks its functions up here.
const DynamicLibrary& shell_library();

}  // namespace os
