#pragma once

#include <deque>

#include "skin/input/input_event.h"
#include "skin/render/geometry.h"

// Tells a tap from a drag and measures a drag's speed for kinetic scrolling.
// Its owner hands it every press and release (on_touch), every move
// (add_sample) and the frame time (tick). A drag starts once the stylus is 10
// pixels or more from the press point on one axis; the speed is taken over
// the samples of the last 250 ms, at most 25 of them.
class GestureTracker {
  public:
    static constexpr int drag_threshold = 10;  // pixels
    static constexpr int max_samples = 25;
    static constexpr int window_ms = 250;
    static constexpr int min_span_ms = 50;

    void on_touch(const TouchEvent& e);
    void add_sample(const TouchEvent& e);
    void tick(double dt);
    // The movement between the last two points of the drag (the press
    // counts as its first point); (0, 0) before the drag has moved.
    Point last_delta() const { return last_delta_; }

    // Pixels per second, positive toward smaller x / y.
    double velocity_x() const { return velocity_x_; }
    double velocity_y() const { return velocity_y_; }
    // Seconds since the press while no drag has started, else -1.
    double press_time() const { return press_time_; }
    bool is_dragging() const { return press_time_ == -1.0; }
    const TouchEvent& press() const { return press_; }
    const std::deque<TouchEvent>& samples() const { return samples_; }
    bool pressed() const { return pressed_; }

  private:
    double velocity_x_ = 0.0;
    double velocity_y_ = 0.0;
    double press_time_ = -1.0;
    TouchEvent press_;
    std::deque<TouchEvent> samples_;
    bool pressed_ = false;
    // Kept apart from the samples, which the time window may have emptied
    // down to the newest one after a pause.
    Point last_point_;
    Point last_delta_;
};
