// ThreadSanitizer reads this when a program is built with it, as it reads the
// test binaries' own (tests/support/test_main.cpp): GLib's threads hand memory
// to each other under locks of GLib's own that the sanitizer cannot see. Every
// access of our own code is still checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libglib-2.0.so\n"
           "called_from_lib:libgio-2.0.so\n"
           "called_from_lib:libgobject-2.0.so\n";
}
