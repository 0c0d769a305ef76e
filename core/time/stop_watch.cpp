#include "core/time/stop_watch.h"

#include "platform/time/clock.h"

StopWatch::StopWatch() : start_(platform::tick_count()) {}

double StopWatch::elapsed() const {
    u32 span = platform::tick_count() - start_;
    return span * 0.001;
}

double StopWatch::lap() {
    u32 now = platform::tick_count();
    u32 span = now - start_;
    start_ = now;
    return span * 0.001;
}

TickCounter::TickCounter() : start_(platform::tick_count()) {}

u32 TickCounter::lap() {
    u32 now = platform::tick_count();
    u32 span = now - start_;
    start_ = now;
    return span;
}
