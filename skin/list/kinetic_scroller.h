#pragma once

// Moves value towards target by step; true once it is there (it is then set
// to the target exactly).
bool approach(double& value, double target, double step);

// Where a list's scrolling may end: the scroll at which its first item sits
// at the top border and the one at which its last item sits at the bottom
// border. Each end counts only while its item is in the list's window; a
// list that has not made that row yet cannot be past it.
struct ScrollEnds {
    double start = 0.0;
    bool start_known = false;
    double end = 0.0;
    bool end_known = false;
};

// The kinetic part of a list's scrolling: the speed a fling leaves, the
// friction that slows it (faster ones more, five times as much while the
// stylus holds the list), the pull of an end the list has passed, and, once
// the list rests and is let go, the spring back to that end at a constant
// speed. The list owns the scroll position and drives this once a frame; a
// scroll grows as the content moves down. GUI thread only, like its list.
class KineticScroller {
  public:
    static constexpr double spring_speed = 400.0;  // pixels per second
    static constexpr double max_fling = 2000.0;    // pixels per second

    // Pixels per second, positive as the content moves down.
    double velocity() const { return velocity_; }
    bool moving() const { return velocity_ != 0; }
    void stop() { velocity_ = 0.0; }
    // The speed a release leaves, limited to max_fling either way.
    void fling(double velocity);
    // The distance coasted in dt seconds.
    double coast(double dt) const { return velocity_ * dt; }

    // One frame of dt seconds: friction, stronger when braking, and the pull
    // of a passed end slow the list to rest; with may_spring (nothing holds
    // the list and it has rows) a resting list past an end moves back to it.
    void settle(double& scroll, double dt, bool braking, bool may_spring, const ScrollEnds& ends);

  private:
    double velocity_ = 0.0;
};
