#pragma once

#include "skin/elements/element.h"

// A bar whose child "#line" covers the part of the room given by a value
// between 0 and 1. The line's anchor on each axis decides whether the value
// shows there: MIN_SIDE grows from the left (top), MAX_SIDE from the right
// (bottom), CENTER from the middle, BOTH_SIDE fills the room whatever the
// value. Other children are placed as in any element; all are drawn.
class ProgressBar : public Element {
  public:
    explicit ProgressBar(Element* parent) : Element(parent) {}

    // The children, then find_line.
    void load(PropertiesImpl& props, const SkinNode* node) override;
    void arrange_x() override;
    void arrange_y() override;

    // Takes "#line" among the descendants (optional); its geometry listener
    // is cleared.
    void find_line();
    Element* line() const { return line_; }

    // Clamped to [0, 1]; NaN counts as 0. A new layout when it changed.
    void set_value(double value);
    double value() const { return value_; }
    // The value under a point: (p.x - x) / width, not clamped; 0 for a bar of
    // no width.
    double value_at(const Point& p) const;

  private:
    double value_ = 0.0;
    Element* line_ = nullptr;  // a descendant
};
