#include "tests/support/runtime_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

namespace test {

RuntimeFolder::RuntimeFolder() : path_(device_.host("run")) {
    if (mkdir(path_.c_str(), 0700) != 0)
        throw std::runtime_error("cannot make " + path_);
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        had_value_ = true;
        old_value_ = old;
    }
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

RuntimeFolder::~RuntimeFolder() {
    if (had_value_)
        setenv("XDG_RUNTIME_DIR", old_value_.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace test
