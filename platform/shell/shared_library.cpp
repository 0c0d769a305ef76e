#include "platform/shell/shared_library.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const std::string& host_path) {
    // Kept mapped until the process ends: a library with its own copy of this
    // layer holds objects for the life of the process (the registry store, the
    // sharing rule), which an unmapped library would leave unreachable.
    handle_ = dlopen(host_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + host_path;
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::symbol(const std::string& name) const {
    return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
}

}  // namespace platform
