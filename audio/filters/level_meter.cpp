#include "audio/filters/level_meter.h"

#include <algorithm>

#include "platform/sound/pcm_sample.h"

LevelMeter::LevelMeter(double silence_limit)
    : silence_time_(silence_limit), silence_limit_(silence_limit) {}

double LevelMeter::level(int channel) const {
    (void)channel;
    Lock guard(lock());
    return peak_;
}

double LevelMeter::threshold() const {
    Lock guard(lock());
    return threshold_;
}

void LevelMeter::set_threshold(double threshold) {
    Lock guard(lock());
    threshold_ = threshold;
}

bool LevelMeter::is_silent() const {
    Lock guard(lock());
    return silence_time_ > silence_limit_;
}

void LevelMeter::transform(AudioChunk& out, const AudioChunk& in) {
    Lock guard(lock());
    out = in;
    const s32 frames = in.frames();
    if (frames == 0)
        return;

    const bool wide = in.bits == 16;
    const double full_scale = wide ? 32768.0 : 128.0;
    // Above full scale no sample can reach the threshold; capping it keeps the
    // conversion to an integer defined for any setting.
    const bool gated = threshold_ > 0.0;
    const s32 limit = gated ? s32(std::min(threshold_, 2.0) * full_scale) : 0;

    const u8* bytes = in.data.bytes();
    const size_t stride = size_t(in.frame_bytes());
    s32 largest = 0;
    s32 last_loud = -1;
    for (s32 i = 0; i < frames; ++i) {
        const u8* sample = bytes + size_t(i) * stride;
        s32 magnitude;
        if (wide) {
            magnitude = platform::read_sample16(sample);
        } else {
            magnitude = s32(sample[0]) - 128;
        }
        if (magnitude < 0)
            magnitude = -magnitude;
        if (magnitude > largest)
            largest = magnitude;
        if (magnitude >= limit)
            last_loud = i;
    }
    peak_ = largest / full_scale;

    if (in.rate != 0) {
        if (!gated) {
            silence_time_ = 0.0;
        } else if (last_loud < 0) {
            silence_time_ += double(frames) / in.rate;
        } else {
            silence_time_ = double(frames - last_loud - 1) / in.rate;
        }
    }
}
