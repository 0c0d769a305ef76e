#include "skin/input/gesture_tracker.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Milliseconds from a to b; the message clock may wrap.
int elapsed_ms(u32 a, u32 b) {
    return int(std::int32_t(b - a));
}

}  // namespace

void GestureTracker::on_touch(const TouchEvent& e) {
    if (e.pressed) {
        press_ = e;
        velocity_x_ = velocity_y_ = 0.0;
        press_time_ = 0.0;
        samples_.assign(1, e);
        last_point_ = {e.x, e.y};
        last_delta_ = {0, 0};
    } else if (e.cancelled) {
        // Not where the stylus left the screen: no sample, and no flick.
        velocity_x_ = velocity_y_ = 0.0;
    } else {
        add_sample(e);
    }
    pressed_ = e.pressed;
}

void GestureTracker::tick(double dt) {
    if (pressed_ && press_time_ >= 0)
        press_time_ += dt;
}

void GestureTracker::add_sample(const TouchEvent& e) {
    if (press_time_ != -1.0 && std::abs(e.x - press_.x) < drag_threshold &&
        std::abs(e.y - press_.y) < drag_threshold)
        return;
    press_time_ = -1.0;
    samples_.push_back(e);
    if (int(samples_.size()) > max_samples)
        samples_.pop_front();
    while (elapsed_ms(samples_.front().time, e.time) > window_ms) samples_.pop_front();
    last_delta_ = {e.x - last_point_.x, e.y - last_point_.y};
    last_point_ = {e.x, e.y};

    const TouchEvent& front = samples_.front();
    const int span = elapsed_ms(front.time, e.time);
    if (span < min_span_ms) {
        velocity_x_ = velocity_y_ = 0.0;
        return;
    }
    velocity_x_ = double(std::int64_t(front.x - e.x) * 1000 / span);
    velocity_y_ = double(std::int64_t(front.y - e.y) * 1000 / span);
}
