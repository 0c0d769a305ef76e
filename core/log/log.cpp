#include "core/log/log.h"

#include <atomic>
#include <memory>

#include "core/log/log_streams.h"
#include "core/paths/path_macros.h"
#include "core/registry/registry.h"
#include "core/threads/critical_section.h"
#include "platform/shell/process.h"
#include "platform/text/utf8.h"

namespace os {
namespace {

// The one stream that os::log hands out. It forwards, under its lock, to the
// current sink (the log file or nothing); the sink is replaced under the same
// lock, so no thread can be writing to a sink while it is freed, and one change
// of the switch makes one new sink.
class SwitchedLogStream : public LogStream {
  public:
    void write(const wchar_t* begin, const wchar_t* end) override {
        Lock lock(section_);
        if (sink_)
            sink_->write(begin, end);
    }

    void flush() override {
        Lock lock(section_);
        if (sink_)
            sink_->flush();
    }

    void follow(bool on) {
        Lock lock(section_);
        if (sink_ && on == on_)
            return;
        sink_.reset();
        on_ = on;
        if (on)
            sink_ =
                std::make_unique<LockedFileLogStream>(L"/Temp/" + native_path(L"%app_name%.txt"));
        else
            sink_ = std::make_unique<NullLogStream>();
    }

  private:
    CriticalSection section_;
    std::unique_ptr<LogStream> sink_ GUARDED_BY(section_);
    bool on_ GUARDED_BY(section_) = false;
};

// Never destroyed: threads may log until the process ends.
SwitchedLogStream& switched() {
    static SwitchedLogStream* stream = new SwitchedLogStream;
    return *stream;
}

std::atomic<bool> enabled{false};

}  // namespace

LogStream& log() {
    u32 value = 0;
    // A missing value or a failed read leaves 0: off.
    reg_get_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", &value);
    bool on = value != 0;
    enabled.store(on, std::memory_order_relaxed);
    SwitchedLogStream& stream = switched();
    stream.follow(on);
    return stream;
}

bool is_log_enabled() {
    return enabled.load(std::memory_order_relaxed);
}

void gluck(const std::wstring& location, const std::wstring& message) {
    std::wstring line = L"Gluck: " + message + L" @ " + location + L"\n";
    LogStream& out = log();
    out.write(line.data(), line.data() + line.size());
    out.flush();
    platform::write_standard_error(platform::to_utf8(line));
    // A fatal failure is not a success; nothing else runs: no destructors, no
    // message loop.
    platform::exit_process(1);
}

}  // namespace os
