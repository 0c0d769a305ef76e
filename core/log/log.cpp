#include "core/log/log.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "core/log/log_streams.h"
#include "core/paths/path_macros.h"
#include "core/registry/registry.h"
#include "core/threads/critical_section.h"
#include "platform/device/device_root.h"
#include "platform/registry/registry_store.h"
#include "platform/shell/process.h"
#include "platform/text/utf8.h"
#include "platform/time/clock.h"

namespace os {
namespace {

// The one stream that os::log hands out. It forwards, under its lock, to the
// current sink (the log file or nothing); the sink is replaced under the same
// lock, so no thread can be writing to a sink while it is freed, and one change
// of the switch makes one new sink.
class SwitchedLogStream : public LogStream {
  public:
    // What a hold keeps at most; the lines of a start before it knows whether
    // it hands over are a few.
    static constexpr size_t max_held = 64 * 1024;

    void write(const wchar_t* begin, const wchar_t* end) override {
        Lock lock(section_);
        if (holding_) {
            if (on_ && held_.size() < max_held)
                held_.append(begin, std::min(size_t(end - begin), max_held - held_.size()));
            return;
        }
        if (sink_)
            sink_->write(begin, end);
    }

    void flush() override {
        Lock lock(section_);
        if (sink_ && !holding_)
            sink_->flush();
    }

    void follow(bool on) {
        Lock lock(section_);
        if (holding_) {
            on_ = on;
            return;
        }
        if (sink_ && on == on_)
            return;
        sink_.reset();
        on_ = on;
        sink_ = make_sink();
    }

    void hold() {
        Lock lock(section_);
        holding_ = true;
        sink_.reset();
    }

    void release(bool own_log) {
        Lock lock(section_);
        if (!holding_)
            return;
        holding_ = false;
        appending_ = !own_log;
        std::wstring held;
        held.swap(held_);
        sink_.reset();
        sink_ = make_sink();
        if (!held.empty())
            sink_->write(held.data(), held.data() + held.size());
    }

  private:
    std::unique_ptr<LogStream> make_sink() REQUIRES(section_) {
        if (!on_)
            return std::make_unique<NullLogStream>();
        return std::make_unique<LockedFileLogStream>(L"/Temp/" + native_path(L"%app_name%.txt"),
                                                     appending_ ? FILE_APPEND : FILE_CREATE);
    }

    CriticalSection section_;
    std::unique_ptr<LogStream> sink_ GUARDED_BY(section_);
    bool on_ GUARDED_BY(section_) = false;
    // Lines are kept in held_ instead of written.
    bool holding_ GUARDED_BY(section_) = false;
    std::wstring held_ GUARDED_BY(section_);
    // This process handed over: its log file is never emptied.
    bool appending_ GUARDED_BY(section_) = false;
};

// Never destroyed: threads may log until the process ends.
SwitchedLogStream& switched() {
    static SwitchedLogStream* stream = new SwitchedLogStream;
    return *stream;
}

std::atomic<bool> enabled{false};

// The switch as last read, and when: every line asks for it, so it is read
// again only when the registry may have changed in this process, or the
// registry's own interval for following other processes has passed.
struct SwitchRead {
    std::atomic<bool> known{false};
    std::atomic<unsigned long> device{0};
    std::atomic<unsigned long long> generation{0};
    std::atomic<std::uint32_t> tick{0};
};
SwitchRead switch_read;

bool log_switch_on() {
    platform::RegistryStore& store = platform::RegistryStore::instance();
    const unsigned long device = platform::device_root_generation();
    const unsigned long long generation = store.generation();
    const std::uint32_t now = platform::tick_count();
    if (switch_read.known.load(std::memory_order_acquire) &&
        switch_read.device.load(std::memory_order_relaxed) == device &&
        switch_read.generation.load(std::memory_order_relaxed) == generation &&
        now - switch_read.tick.load(std::memory_order_relaxed) <
            platform::RegistryStore::poll_interval_ms)
        return enabled.load(std::memory_order_relaxed);
    u32 value = 0;
    // A missing value or a failed read leaves 0: off.
    (void)reg_get_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", &value);
    const bool on = value != 0;
    enabled.store(on, std::memory_order_relaxed);
    // The generation after the read: a re-read of the file during it counts.
    switch_read.device.store(device, std::memory_order_relaxed);
    switch_read.generation.store(store.generation(), std::memory_order_relaxed);
    switch_read.tick.store(now, std::memory_order_relaxed);
    switch_read.known.store(true, std::memory_order_release);
    return on;
}

}  // namespace

LogStream& log() {
    const bool on = log_switch_on();
    SwitchedLogStream& stream = switched();
    stream.follow(on);
    return stream;
}

bool is_log_enabled() {
    return enabled.load(std::memory_order_relaxed);
}

void hold_log() {
    switched().hold();
}

void release_log(bool own_log) {
    switched().release(own_log);
}

void gluck(const std::wstring& location, const std::wstring& message) {
    std::wstring line = L"Gluck: " + message + L" @ " + location + L"\n";
    // Nothing is kept for later: what a hold kept goes out now, appended.
    release_log(false);
    LogStream& out = log();
    out.write(line.data(), line.data() + line.size());
    out.flush();
    platform::write_standard_error(platform::to_utf8(line));
    // A fatal failure is not a success; nothing else runs: no destructors, no
    // message loop.
    platform::exit_process(1);
}

}  // namespace os
