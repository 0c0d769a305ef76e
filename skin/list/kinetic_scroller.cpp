#include "skin/list/kinetic_scroller.h"

#include <algorithm>
#include <cmath>

bool approach(double& value, double target, double step) {
    bool reached;
    if (value < target) {
        value += step;
        reached = value > target;
    } else {
        value -= step;
        reached = value < target;
    }
    if (value == target)
        reached = true;
    if (reached)
        value = target;
    return reached;
}

void KineticScroller::fling(double velocity) {
    velocity_ = std::clamp(velocity, -max_fling, max_fling);
}

void KineticScroller::settle(double& scroll, double dt, bool braking, bool may_spring,
                             const ScrollEnds& ends) {
    double decel = std::abs(velocity_) * 2 + 9;
    if (braking)
        decel *= 5;
    const double past_end = ends.end - scroll;
    const double past_start = scroll - ends.start;
    if (velocity_ < 0) {
        velocity_ = std::min(0.0, velocity_ + decel * dt);
        if (ends.end_known && past_end > 0)
            velocity_ = std::min(0.0, velocity_ + (past_end + 1) * dt * 50);
    } else if (velocity_ > 0) {
        velocity_ = std::max(0.0, velocity_ - decel * dt);
        if (ends.start_known && past_start > 0)
            velocity_ = std::max(0.0, velocity_ - (past_start + 1) * dt * 50);
    }
    if (may_spring && velocity_ == 0) {
        if (ends.start_known && past_start >= 0)
            approach(scroll, ends.start, spring_speed * dt);
        else if (ends.end_known && past_end >= 0)
            approach(scroll, ends.end, spring_speed * dt);
    }
}
