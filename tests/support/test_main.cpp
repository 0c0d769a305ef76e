#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Tests never touch the user's own device (reading a setting creates its key, and
// the log reads one on every line): outside a TempDevice the device root is a
// sandbox of this run, which the re-executed children of death tests share.
class DeviceSandbox {
  public:
    DeviceSandbox() {
        if (const char* inherited = std::getenv("VELLOMIR_TEST_SANDBOX"); inherited && *inherited) {
            setenv("VELLOMIR_DEVICE", inherited, 1);
            // A death test's child dies without running its destructors, so
            // the temporary folders it makes (a fixture's TempDevice) lie in
            // a folder of the parent's, which the parent removes.
            const std::string children = children_of(inherited);
            if (mkdir(children.c_str(), 0700) == 0 || errno == EEXIST)
                setenv("TMPDIR", children.c_str(), 1);
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vellomir-tests-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root_ = pattern;
        setenv("VELLOMIR_TEST_SANDBOX", root_.c_str(), 1);
        setenv("VELLOMIR_DEVICE", root_.c_str(), 1);
    }
    ~DeviceSandbox() {
        if (root_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        std::filesystem::remove_all(children_of(root_), ignored);
    }
    DeviceSandbox(const DeviceSandbox&) = delete;
    DeviceSandbox& operator=(const DeviceSandbox&) = delete;

  private:
    static std::string children_of(const std::string& sandbox) { return sandbox + "-children"; }

    std::string root_;
};

}  // namespace

// ThreadSanitizer reads this when the test binary is built with it. GLib and
// GIO are not built with it: their threads (GDBus's worker among them) hand
// memory to each other under GLib's own futex locks, which the sanitizer cannot
// see, so it takes a block that GLib allocated on one thread and freed on
// another for a race. Only what those libraries call themselves is ignored;
// every access of our own code, also to what GLib gives it, is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libglib-2.0.so\n"
           "called_from_lib:libgio-2.0.so\n"
           "called_from_lib:libgobject-2.0.so\n";
}

int main(int argc, char** argv) {
    DeviceSandbox sandbox;
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests fork; the threadsafe style re-executes the binary so that
    // threads of earlier tests cannot leave locks held in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
