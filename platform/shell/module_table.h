#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The libraries that the system loads by name ("aygshell.dll", "pimstore.dll")
// are modules built into the program: a name and its functions by name.
using ModuleProc = void (*)();

struct ModuleExport {
    std::string name;
    ModuleProc address;
};

struct Module {
    std::wstring name;
    std::vector<ModuleExport> exports;
};

// Held by whoever loaded the module; a module taken out of the table lives on
// while it is held.
using ModuleHandle = std::shared_ptr<const Module>;

// The module of that file name (a folder in front and the case do not matter);
// null when the table has none, so the feature that needs it is skipped.
[[nodiscard]] ModuleHandle load_module(const std::wstring& path);

// The function of that name (case-sensitive); null when the module lacks it.
ModuleProc module_function(const ModuleHandle& module, const std::string& name);

// Adds a module to the table, replacing one of the same name (the layers that
// provide a library, and tests); remove_module takes it out again.
void add_module(const std::wstring& name, std::vector<ModuleExport> exports);
void remove_module(const std::wstring& name);

// The modules the program is built with (builtin_modules.cpp).
std::vector<Module> builtin_modules();

}  // namespace platform
