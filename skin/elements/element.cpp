#include "skin/elements/element.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/text/text.h"
#include "skin/elements/form.h"
#include "skin/render/pixel_reference.h"
#include "skin/render/span_filter.h"

Element::Element(Element* parent)
    : parent_(parent),
      parent_visible_(parent->visible_ && parent->parent_visible_),
      // Unlike what was built before, a child under a disabled parent starts
      // disabled too, as one under a hidden parent starts hidden.
      parent_enabled_(parent->enabled_ && parent->parent_enabled_),
      form_(parent->form_) {
    parent->add_child(this);
}

Element::Element(AsRoot, Form* form) : visible_(false), form_(form) {}

Element::~Element() {
    if (parent_)
        parent_->remove_child(this);
    delete_children();
}

void Element::delete_children() {
    std::vector<Element*> children;
    children.swap(children_);
    for (Element* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
}

void Element::dump(int depth) {
    std::wstring line(size_t(std::max(depth, 0)), L'\t');
    const Point cache_size = cache_.size();
    line << L"{" << id_ << L"} position=" << x_ << L" " << y_ << L" size=" << width_ << L" "
         << height_ << L" design_size=" << design_size_.x << L" " << design_size_.y << L" rs.size="
         << cache_size.x << L" " << cache_size.y << L"\n";
    os::log() << line;
    for (Element* child : children_) child->dump(depth + 1);
}

void Element::set_text_of(const std::wstring& id, const std::wstring& text) {
    for (Element* child : children_) child->set_text_of(id, text);
}

void Element::add_child(Element* child) {
    children_.push_back(child);
    invalidate_layout();
}

void Element::remove_child(Element* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    invalidate_layout();
}

void Element::set_enabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    const bool before = enabled_ && parent_enabled_;
    enabled_ = enabled;
    const bool after = enabled && parent_enabled_;
    if (before != after)
        on_enabled_changed(after);
    invalidate();
}

void Element::on_enabled_changed(bool) {
    for (Element* child : children_) child->update_parent_enabled();
    invalidate();
}

void Element::set_visible(bool visible) {
    if (visible_ == visible)
        return;
    const bool before = visible_ && parent_visible_;
    visible_ = visible;
    const bool after = visible && parent_visible_;
    if (before != after)
        on_visible_changed(after);
    invalidate_layout();
}

void Element::on_visible_changed(bool effective) {
    for (Element* child : children_) child->update_parent_visible();
    invalidate_layout();
    if (!effective)
        cache_.recreate({0, 0});
}

void Element::update_parent_enabled() {
    const bool before = enabled_ && parent_enabled_;
    parent_enabled_ = !parent_ || (parent_->enabled_ && parent_->parent_enabled_);
    if ((enabled_ && parent_enabled_) != before)
        on_enabled_changed(enabled_ && parent_enabled_);
}

void Element::update_parent_visible() {
    const bool before = visible_ && parent_visible_;
    parent_visible_ = !parent_ || (parent_->visible_ && parent_->parent_visible_);
    if ((visible_ && parent_visible_) != before)
        on_visible_changed(visible_ && parent_visible_);
}

void Element::update(double dt) {
    if (visibility_animation_ && visibility_animation_->is_running()) {
        visibility_animation_->step(dt);
        invalidate();
        return;
    }
    for (Element* child : children_) child->update(dt);
}

void Element::draw(RenderSurface& target, const Point& origin) {
    for (Element* child : children_)
        child->render(target, origin + Point{child->x_ - x_, child->y_ - y_});
}

void Element::arrange_x() {
    for (Element* child : children_) layout_child_x(child);
}

void Element::arrange_y() {
    for (Element* child : children_) layout_child_y(child);
}

void Element::measure_x(Measure& out) {
    out.size = std::max(out.size, design_size_.x);
    out.min = std::max(out.min, design_size_.x);
    for (Element* child : children_) {
        const Measure c = child->measured_x();
        const int n =
            needed_extent(child->anchor_x_, child->border_min_.x, c.size, child->border_max_.x);
        out.size = std::max(out.size, n);
        out.min = std::max(out.min, n - (c.size - c.min));
    }
}

void Element::measure_y(Measure& out) {
    out.size = std::max(out.size, design_size_.y);
    out.min = std::max(out.min, design_size_.y);
    for (Element* child : children_) {
        const Measure c = child->measured_y();
        const int n =
            needed_extent(child->anchor_y_, child->border_min_.y, c.size, child->border_max_.y);
        out.size = std::max(out.size, n);
        out.min = std::max(out.min, n - (c.size - c.min));
    }
}

bool Element::hit_test(const TouchEvent& e) {
    return x_ <= e.x && e.x < x_ + width_ && y_ <= e.y && e.y < y_ + height_;
}

void Element::on_touch_move(const TouchEvent&) {}

bool Element::on_touch(const TouchEvent&) {
    return false;
}

bool Element::on_key(const KeyEvent&) {
    return false;
}

bool Element::on_char(const std::wstring&) {
    return false;
}

Measure Element::measured_x() {
    if (measure_cache_x_.size == -1) {
        measure_cache_x_ = {0, 0};
        measure_x(measure_cache_x_);
    }
    return measure_cache_x_;
}

Measure Element::measured_y() {
    if (measure_cache_y_.size == -1) {
        measure_cache_y_ = {0, 0};
        measure_y(measure_cache_y_);
    }
    return measure_cache_y_;
}

void Element::set_x(int x, int width) {
    if (x == x_ && width == width_ && !layout_pending_)
        return;
    x_ = x;
    width_ = width;
    layout_pending_ = true;
    dirty_ = true;
    if (listener_)
        listener_->on_x_changed(this, width);
    arrange_x();
}

void Element::set_y(int y, int height) {
    if (y == y_ && height == height_ && !layout_pending_)
        return;
    y_ = y;
    height_ = height;
    layout_pending_ = false;
    dirty_ = true;
    if (listener_)
        listener_->on_y_changed(this, height);
    arrange_y();
}

void Element::layout_child_x(Element* child) {
    const int m = child->measured_x().size;
    const int size =
        child_size(child->anchor_x_, child->border_min_.x, m, child->border_max_.x, width_);
    const int offset =
        child_position(child->anchor_x_, child->border_min_.x, size, child->border_max_.x, width_);
    child->set_x(x_ + offset, size);
}

void Element::layout_child_y(Element* child) {
    const int m = child->measured_y().size;
    const int size =
        child_size(child->anchor_y_, child->border_min_.y, m, child->border_max_.y, height_);
    const int offset =
        child_position(child->anchor_y_, child->border_min_.y, size, child->border_max_.y, height_);
    child->set_y(y_ + offset, size);
}

void Element::invalidate_layout() {
    for (Element* e = this; e; e = e->parent_) {
        e->measure_cache_x_.size = -1;
        e->measure_cache_y_.size = -1;
        e->layout_pending_ = true;
    }
}

void Element::invalidate() {
    for (Element* e = this; e; e = e->parent_) e->dirty_ = true;
}

void Element::render(RenderSurface& target, const Point& origin) {
    if (visibility_animation_ && visibility_animation_->is_running()) {
        visibility_animation_->draw(target, origin);
        return;
    }
    if (visible_) {
        RenderSurface* cache = cache_enabled_ ? prepare_cache() : nullptr;
        if (cache) {
            PixelOpCopy copy;
            cache->blit(target, origin, cache_op_ ? *cache_op_ : static_cast<PixelOp&>(copy));
        } else {
            draw(target, origin);
        }
    }
    dirty_ = false;
}

RenderSurface* Element::prepare_cache() {
    // Skin geometry is outside input: no picture beyond a sane side.
    if (width_ > max_cache_side || height_ > max_cache_side)
        return nullptr;
    // A cache given away to an animation, released, or of an old size is
    // drawn again even when the element is clean.
    if (cache_enabled_ && !dirty_ && cache_.size() == size() && !cache_.is_empty())
        return &cache_;
    cache_.recreate({width_, height_});
    FillFilter key(colour_key);
    cache_.apply_filter({0, 0}, cache_.size(), key);
    draw(cache_, {0, 0});
    return &cache_;
}

void Element::show(bool visible) {
    if (visible_ == visible)
        return;
    if (visible)
        set_visible(true);
    if (visibility_animation_) {
        const int direction = visible ? 1 : -1;
        if (visibility_animation_->is_running()) {
            // Turned round from where it is, toward the wanted state.
            visibility_animation_->set_direction(direction);
        } else {
            if (form_) {
                // Pending layout first, so that the snapshot has its final size.
                Element& root = *form_;
                root.set_x(root.x_, root.width_);
                root.set_y(root.y_, root.height_);
            }
            if (RenderSurface* snapshot = prepare_cache())
                visibility_animation_->start(nullptr, direction, snapshot);
        }
    }
    if (!visible)
        set_visible(false);
}

Element* Element::find(const std::wstring& id) {
    for (Element* child : children_)
        if (child->id_ == id)
            return child;
    for (Element* child : children_)
        if (Element* found = child->find(id))
            return found;
    return nullptr;
}

void Element::set_anchors(int anchor_x, int anchor_y) {
    anchor_x_ = anchor_x;
    anchor_y_ = anchor_y;
    invalidate_layout();
}

void Element::set_borders(const Point& border_min, const Point& border_max) {
    border_min_ = border_min;
    border_max_ = border_max;
    invalidate_layout();
}

void Element::set_design_size(const Point& size) {
    design_size_ = size;
    invalidate_layout();
}

void Element::set_cache(bool enabled, int alpha) {
    cache_enabled_ = enabled;
    invalidate();
    if (enabled)
        cache_op_ = alpha != -1 ? make_alpha_op(alpha).clone() : std::make_unique<PixelOpCopy>();
    else {
        // No operator stays behind to be handed to a later animation.
        cache_op_.reset();
        cache_.recreate({0, 0});
    }
}

void Element::set_visibility_animation(std::unique_ptr<Animation> animation) {
    visibility_animation_ = std::move(animation);
    if (visibility_animation_ && cache_op_)
        visibility_animation_->set_op(cache_op_->clone());
}
