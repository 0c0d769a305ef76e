#include "platform/time/clock.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

class HostClock : public Clock {
  public:
    std::uint32_t tick_count() override {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
        return static_cast<std::uint32_t>(ms);
    }

    SystemTime local_time() override {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        tm parts;
        time_t seconds = ts.tv_sec;
        localtime_r(&seconds, &parts);
        SystemTime t;
        t.year = static_cast<std::uint16_t>(parts.tm_year + 1900);
        t.month = static_cast<std::uint16_t>(parts.tm_mon + 1);
        t.day_of_week = static_cast<std::uint16_t>(parts.tm_wday);
        t.day = static_cast<std::uint16_t>(parts.tm_mday);
        t.hour = static_cast<std::uint16_t>(parts.tm_hour);
        t.minute = static_cast<std::uint16_t>(parts.tm_min);
        // A leap second shows as the last second of its minute.
        t.second = static_cast<std::uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
        t.milliseconds = static_cast<std::uint16_t>(ts.tv_nsec / 1000000);
        return t;
    }
};

HostClock& host_clock() {
    static HostClock clock;
    return clock;
}

std::atomic<Clock*> installed{nullptr};

Clock& current() {
    Clock* c = installed.load(std::memory_order_acquire);
    return c ? *c : host_clock();
}

SystemTime start_of_2000() {
    SystemTime t;
    t.year = 2000;
    t.month = 1;
    t.day = 1;
    return t;
}

}  // namespace

std::uint32_t tick_count() {
    return current().tick_count();
}

SystemTime local_time() {
    return current().local_time();
}

bool local_file_time(std::int64_t unix_seconds, std::int64_t nanoseconds, std::uint64_t* out) {
    tm parts;
    time_t seconds = static_cast<time_t>(unix_seconds);
    if (!localtime_r(&seconds, &parts))
        return false;
    // Seconds from 1601-01-01 to 1970-01-01.
    constexpr std::int64_t kUnixEpoch = 11644473600;
    std::int64_t local = unix_seconds + parts.tm_gmtoff + kUnixEpoch;
    if (local < 0 || nanoseconds < 0 || nanoseconds >= 1000000000)
        return false;
    // A file time holds less than 2^63 units (up to the year 30828); a later time
    // stamp would wrap round to some other date.
    constexpr std::uint64_t kLimit = 0x7FFFFFFFFFFFFFFFull;
    std::uint64_t units = static_cast<std::uint64_t>(nanoseconds / 100);
    if (static_cast<std::uint64_t>(local) > (kLimit - units) / 10000000u)
        return false;
    *out = static_cast<std::uint64_t>(local) * 10000000u + units;
    return true;
}

void install_clock(Clock* clock) {
    installed.store(clock, std::memory_order_release);
}

ManualClock::ManualClock() : ManualClock(0, start_of_2000()) {}

ManualClock::ManualClock(std::uint32_t ticks, const SystemTime& local) : ticks_(ticks) {
    if (!system_time_to_file_time(local, &local_file_time_))
        (void)system_time_to_file_time(start_of_2000(), &local_file_time_);
}

std::uint32_t ManualClock::tick_count() {
    MutexLock guard(mutex_);
    return ticks_;
}

SystemTime ManualClock::local_time() {
    MutexLock guard(mutex_);
    SystemTime t;
    // The stored file time always converts: it came from a real moment.
    (void)file_time_to_system_time(local_file_time_, &t);
    return t;
}

void ManualClock::advance(std::uint32_t milliseconds) {
    MutexLock guard(mutex_);
    ticks_ += milliseconds;
    local_file_time_ += static_cast<std::uint64_t>(milliseconds) * file_time_units_per_ms;
}

void ManualClock::set_ticks(std::uint32_t ticks) {
    MutexLock guard(mutex_);
    ticks_ = ticks;
}

bool ManualClock::set_local_time(const SystemTime& local) {
    std::uint64_t ft;
    if (!system_time_to_file_time(local, &ft))
        return false;
    MutexLock guard(mutex_);
    local_file_time_ = ft;
    return true;
}

}  // namespace platform
