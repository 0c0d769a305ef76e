#include "core/log.h"

#include <cstdio>
#include <cstdlib>

#include "platform/utf8.h"

namespace os {
namespace {

class NullLogStream : public LogStream {
public:
    void write(const wchar_t*, const wchar_t*) override {}
    void flush() override {}
};

}  // namespace

LogStream& log() {
    static NullLogStream null_stream;
    return null_stream;
}

bool is_log_enabled() { return false; }

void gluck(const std::wstring& location, const std::wstring& message) {
    std::wstring line = L"Gluck: " + message + L" @ " + location + L"\n";
    LogStream& out = log();
    out.write(line.data(), line.data() + line.size());
    out.flush();
    std::string narrow = platform::to_utf8(line);
    std::fwrite(narrow.data(), 1, narrow.size(), stderr);
    std::fflush(stderr);
    // Nothing else runs: no destructors, no message loop.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace os
