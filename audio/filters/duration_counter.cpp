#include "audio/filters/duration_counter.h"

double DurationCounter::seconds() const {
    Lock guard(lock());
    return seconds_;
}

void DurationCounter::reset() {
    Lock guard(lock());
    seconds_ = 0.0;
}

void DurationCounter::transform(AudioChunk& out, const AudioChunk& in) {
    Lock guard(lock());
    out = in;
    if (in.rate != 0)
        seconds_ += double(in.frames()) / double(in.rate);
}
