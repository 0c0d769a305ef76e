#include "platform/shell/module_table.h"

#include "platform/device/device_fs.h"
#include "platform/system/mutex.h"

namespace platform {
namespace {

struct Table {
    Table() {
        for (Module& m : builtin_modules()) modules.push_back(std::make_shared<Module>(m));
    }
    Mutex mutex;
    std::vector<ModuleHandle> modules GUARDED_BY(mutex);
};

Table& table() {
    static Table* t = new Table;  // lives to the end: modules may be looked up at exit
    return *t;
}

std::wstring file_part(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

ModuleHandle load_module(const std::wstring& path) {
    std::wstring name = file_part(path);
    if (name.empty())
        return nullptr;
    Table& t = table();
    MutexLock guard(t.mutex);
    for (const ModuleHandle& m : t.modules)
        if (same_name(m->name, name))
            return m;
    return nullptr;
}

ModuleProc module_function(const ModuleHandle& module, const std::string& name) {
    if (!module)
        return nullptr;
    for (const ModuleExport& e : module->exports)
        if (e.name == name)
            return e.address;
    return nullptr;
}

void add_module(const std::wstring& name, std::vector<ModuleExport> exports) {
    auto module = std::make_shared<Module>(Module{name, std::move(exports)});
    Table& t = table();
    MutexLock guard(t.mutex);
    for (ModuleHandle& m : t.modules) {
        if (same_name(m->name, name)) {
            m = module;
            return;
        }
    }
    t.modules.push_back(module);
}

void remove_module(const std::wstring& name) {
    Table& t = table();
    MutexLock guard(t.mutex);
    for (auto it = t.modules.begin(); it != t.modules.end(); ++it) {
        if (same_name((*it)->name, name)) {
            t.modules.erase(it);
            return;
        }
    }
}

}  // namespace platform
