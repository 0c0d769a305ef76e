#include "skin/elements/progress_bar.h"

#include <cmath>

void ProgressBar::find_line() {
    line_ = find(L"#line");
    if (line_)
        line_->set_listener(nullptr);
}

void ProgressBar::set_value(double value) {
    if (std::isnan(value))
        value = 0.0;
    value = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
    if (value == value_)
        return;
    value_ = value;
    invalidate_layout();
}

double ProgressBar::value_at(const Point& p) const {
    if (width() < 1)
        return 0.0;
    return double(p.x - x()) / double(width());
}

namespace {

// The part of room the value covers, whole pixels truncated; 0 below one.
int covered(int room, double value) {
    const double m = room * value;
    return m < 1.0 ? 0 : int(m);
}

}  // namespace

void ProgressBar::arrange_x() {
    for (Element* child : children()) {
        if (child != line_) {
            layout_child_x(child);
            continue;
        }
        const int mode = child->anchor_x();
        const int bmin = child->border_min().x;
        const int bmax = child->border_max().x;
        const int room = width() - needed_extent(mode, bmin, 0, bmax);
        const int size = child_size(mode, bmin, covered(room, value_), bmax, width());
        const int offset = child_position(mode, bmin, size, bmax, width());
        child->set_x(x() + offset, size);
    }
}

void ProgressBar::arrange_y() {
    for (Element* child : children()) {
        if (child != line_) {
            layout_child_y(child);
            continue;
        }
        const int mode = child->anchor_y();
        const int bmin = child->border_min().y;
        const int bmax = child->border_max().y;
        const int room = height() - needed_extent(mode, bmin, 0, bmax);
        const int size = child_size(mode, bmin, covered(room, value_), bmax, height());
        const int offset = child_position(mode, bmin, size, bmax, height());
        child->set_y(y() + offset, size);
    }
}

void ProgressBar::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    find_line();
}
