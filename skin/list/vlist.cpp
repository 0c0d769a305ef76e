#include "skin/list/vlist.h"

#include <algorithm>
#include <cmath>

#include "core/log/log.h"
#include "core/text/text.h"
#include "skin/render/region.h"
#include "skin/store/properties_impl.h"

namespace {

int trunc_int(double v) {
    return int(v);
}

const std::wstring& state_normal() {
    static const std::wstring id = L"#vlist_normal";
    return id;
}
const std::wstring& state_pressed() {
    static const std::wstring id = L"#vlist_pressed";
    return id;
}
const std::wstring& state_selected() {
    static const std::wstring id = L"#vlist_selected";
    return id;
}

}  // namespace

void VListItem::update_item(VList*, const bool&) {}

// Marks a call into rows or into the source that may drop rows.
class VList::DispatchScope {
  public:
    explicit DispatchScope(VList& list) : list_(list) { ++list_.dispatch_depth_; }
    ~DispatchScope() { --list_.dispatch_depth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

  private:
    VList& list_;
};

VList::VList(Element* parent) : Element(parent) {
    reset(0);
    selected_ = -1;
    if (form())
        form()->register_input(this);
}

VList::~VList() {
    if (form())
        form()->unregister_input(this);
    for (VListItem* row : rows_) delete row;
    rows_.clear();
    pressed_row_ = nullptr;
    parked_.clear();
}

void VList::set_scroll_borders(int border_min, int border_max) {
    scroll_border_min_ = border_min;
    scroll_border_max_ = border_max;
}

void VList::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    Point border_min;
    Point border_max;
    props.get_point(border_min, node, L"scroll_border_min", Point{0, 0});
    props.get_point(border_max, node, L"scroll_border_max", Point{0, 0});
    set_scroll_borders(border_min.y, border_max.y);
    set_grow(props.get_int(node, L"grow", 0) != 0);
}

void VList::set_grow(bool grow) {
    grow_ = grow;
}

int VList::view_height() const {
    if (grow_ && client_height_ > 0)
        return client_height_;
    // A growing list is as high as its rows, so its own height cannot bound
    // them: without a height given, the client area its owner handed down
    // does (a popup menu's list would otherwise never make its first row).
    if (grow_ && client_area_) {
        if (const std::optional<int> client = client_area_->client_height())
            return *client;
    }
    return height();
}

void VList::set_source(ListSource* source) {
    source_ = source;
    reset(item_count_);
    selected_ = -1;
}

void VList::set_selected(int index) {
    selected_ = index;
    for (VListItem* row : rows_)
        if (row->index_ != -1)
            set_row_state(row, selected_, pressed_row_);
    invalidate();
}

// --- Rows --------------------------------------------------------------------

void VList::size_row(VListItem* row, int width) {
    if (!row->is_layout_pending())
        return;
    row->set_x(0, width);
    // A row is as high as it wants to be: a wrapped text that grows gives
    // only a few lines as its minimum, which would cut the rest off.
    row->set_y(0, row->measured_y().size);
}

void VList::set_row_state(VListItem* row, int selected, VListItem* pressed) {
    const bool p = row == pressed && row->captured().empty();
    const bool s = row->index_ == selected && selected != -1;
    const bool shown[] = {!p && !s, p, s && !p};
    const std::wstring* ids[] = {&state_normal(), &state_pressed(), &state_selected()};
    for (int i = 0; i < 3; ++i) {
        if (Element* e = row->find(*ids[i])) {
            e->set_listener(nullptr);
            e->set_visible(shown[i]);
        }
    }
}

void VList::setup_row(VListItem* row, int index, bool created) {
    row->index_ = index;
    {
        DispatchScope scope(*this);
        row->update_item(this, created);
    }
    row->set_visible(true);
    size_row(row, width());
    set_row_state(row, selected_, pressed_row_);
}

void VList::release_pressed() {
    VListItem* row = pressed_row_;
    if (!row)
        return;
    pressed_row_ = nullptr;
    TouchEvent cancel = row_event_;
    cancel.pressed = false;
    cancel.cancelled = true;
    {
        DispatchScope scope(*this);
        row->on_touch(cancel);
    }
    // The cancelled release may have dropped the row itself.
    if (std::find(rows_.begin(), rows_.end(), row) != rows_.end())
        set_row_state(row, selected_, nullptr);
}

void VList::clear_pending(VListItem* row) {
    if (row->pending_) {
        row->pending_ = false;
        --pending_rows_;
    }
}

void VList::discard_row(VListItem* row) {
    if (row == pressed_row_)
        pressed_row_ = nullptr;
    if (dispatch_depth_ > 0)
        parked_.emplace_back(row);
    else
        delete row;
}

void VList::free_parked() {
    parked_.clear();
}

void VList::delete_all_rows() {
    std::vector<VListItem*> rows;
    rows.swap(rows_);
    for (VListItem* row : rows) {
        clear_pending(row);
        discard_row(row);
    }
}

VListItem* VList::hit_row(const Point& point, Point& row_point) {
    int top = y() + trunc_int(scroll_);
    for (VListItem* row : rows_) {
        const int h = trunc_int(row->shown_height_);
        if (point.y >= top && point.y < top + h) {
            if (row->index_ == -1)
                return nullptr;
            row_point = {point.x - x(), point.y - top};
            return row;
        }
        top += h;
    }
    return nullptr;
}

VListItem* VList::make_row(int index) {
    if (!source_)
        return nullptr;
    std::unique_ptr<VListItem> row;
    {
        DispatchScope scope(*this);
        row = source_->create_item(this, index);
    }
    return row.release();
}

// --- Window ------------------------------------------------------------------

void VList::reset(int count) {
    release_pressed();
    item_count_ = count;
    delete_all_rows();
    window_before_ = -1;
    window_end_ = 0;
    content_height_ = target_height_ = 0;
    pending_rows_ = 0;
    refill_ = true;
    scroll_ = scroll_border_min_;
    kinetic_.stop();
    invalidate();
}

void VList::scroll_to_index(int index) {
    if (pressed_row_)
        return;
    index = std::clamp(index, 0, item_count_);
    reset(item_count_);
    window_before_ = index - 1;
    window_end_ = index;
    scroll_ = scroll_border_min_;
}

void VList::on_item_inserted(int index) {
    const int old_count = item_count_;
    ++item_count_;
    if (index < window_end_) {
        if (window_before_ >= index)
            ++window_before_;
        for (VListItem* row : rows_)
            if (row->index_ >= index)
                ++row->index_;
        ++window_end_;
    } else if (window_end_ == old_count) {
        ++window_end_;
    }
    invalidate();
}

void VList::on_item_changed(int index) {
    if (!(window_before_ < index && index < window_end_))
        return;
    for (VListItem* row : rows_) {
        if (row->index_ == index) {
            setup_row(row, index, false);
            break;
        }
    }
    invalidate();
}

void VList::on_item_removed(int index) {
    --item_count_;
    if (index >= window_end_)
        return;
    if (window_before_ >= index)
        --window_before_;
    for (VListItem* row : rows_) {
        if (row->index_ != index)
            continue;
        if (row == pressed_row_)
            release_pressed();
        row->index_ = -1;
        clear_pending(row);
        break;
    }
    for (VListItem* row : rows_)
        if (row->index_ > index)
            --row->index_;
    --window_end_;
    invalidate();
}

void VList::fill_window() {
    const int view = view_height();
    fill_above();
    drop_rows_above();
    fill_below(view);
    drop_rows_below(view);
    if (!refill_)
        return;
    refit(view);
    refill_ = false;
}

void VList::fill_above() {
    while (window_before_ != -1 && scroll_ > 0) {
        VListItem* row = make_row(window_before_);
        if (!row) {
            on_item_removed(window_before_);
            continue;
        }
        rows_.insert(rows_.begin(), row);
        setup_row(row, window_before_, true);
        row->shown_height_ = row->height();
        scroll_ -= row->height();
        content_height_ += row->height();
        target_height_ += row->height();
        --window_before_;
    }
}

void VList::drop_rows_above() {
    // The list may have no rows at all here (just reset, or flung past
    // everything it had).
    while (!rows_.empty() && rows_.front()->shown_height_ < -scroll_) {
        VListItem* row = rows_.front();
        if (row == pressed_row_)
            release_pressed();
        if (rows_.empty() || rows_.front() != row)
            continue;
        scroll_ += row->shown_height_;
        content_height_ -= trunc_int(row->shown_height_);
        target_height_ -= trunc_int(row->shown_height_);
        if (row->index_ != -1)
            window_before_ = row->index_;
        clear_pending(row);
        rows_.erase(rows_.begin());
        discard_row(row);
    }
}

void VList::fill_below(int view) {
    while (window_end_ != item_count_ && content_height_ + scroll_ < view) {
        VListItem* row = make_row(window_end_);
        if (!row) {
            --item_count_;
            continue;
        }
        rows_.push_back(row);
        setup_row(row, window_end_, true);
        row->shown_height_ = row->height();
        content_height_ += row->height();
        target_height_ += row->height();
        ++window_end_;
    }
}

void VList::drop_rows_below(int view) {
    while (!rows_.empty() && content_height_ + scroll_ - rows_.back()->shown_height_ > view) {
        VListItem* row = rows_.back();
        if (row == pressed_row_)
            release_pressed();
        if (rows_.empty() || rows_.back() != row)
            continue;
        content_height_ -= trunc_int(row->shown_height_);
        target_height_ -= trunc_int(row->shown_height_);
        if (row->index_ != -1)
            window_end_ = row->index_;
        clear_pending(row);
        rows_.pop_back();
        discard_row(row);
    }
}

void VList::refit(int view) {
    // Close a gap at the bottom, never starting the first row below the top
    // border, and fill it from above.
    const double gap = (view - scroll_border_max_) - (content_height_ + scroll_);
    if (gap > 0)
        scroll_ = std::min<double>(scroll_border_min_, scroll_ + gap);
    while (window_before_ != -1 && content_height_ + scroll_ < view - scroll_border_max_) {
        VListItem* row = make_row(window_before_);
        if (!row) {
            on_item_removed(window_before_);
            continue;
        }
        const double room = view - content_height_ - scroll_border_max_ - scroll_;
        rows_.insert(rows_.begin(), row);
        setup_row(row, window_before_, true);
        const int h = row->height();
        row->shown_height_ = h;
        content_height_ += h;
        target_height_ += h;
        if (h > room)
            scroll_ -= h - room;
        --window_before_;
    }
}

void VList::insert_rows(const Gap& gap, int anchor) {
    if (pending_rows_ >= max_pending_rows)
        return;
    int end = gap.end;
    const int budget = std::min(max_pending_rows - pending_rows_, end - gap.start - 1);
    if (budget <= 0)
        return;
    int first;
    if (anchor <= gap.start)
        first = gap.start + 1;
    else if (anchor < end)
        first = std::clamp(anchor - budget / 2, gap.start + 1, end - budget);
    else
        first = end - budget;

    // The rows that bound the gap, found before any index changes.
    VListItem* before = nullptr;
    VListItem* after = nullptr;
    for (VListItem* row : rows_) {
        if (row->index_ == gap.start)
            before = row;
        if (row->index_ == gap.end)
            after = row;
    }
    int index = first;
    for (int n = 0; n < budget && index < end; ++n) {
        VListItem* row = make_row(index);
        if (!row) {
            on_item_removed(index);
            --end;
            continue;
        }
        auto at = rows_.end();
        if (anchor <= gap.start) {
            at = before ? std::find(rows_.begin(), rows_.end(), before) + 1 : rows_.begin();
            before = row;
        } else if (after) {
            at = std::find(rows_.begin(), rows_.end(), after);
        }
        rows_.insert(at, row);
        setup_row(row, index, true);
        row->pending_ = true;
        ++pending_rows_;
        target_height_ += row->height();
        row->shown_height_ = 0.0;
        ++index;
    }
}

void VList::clamp_scroll() {
    if (!grow_)
        return;
    const double end = view_height() - scroll_border_max_ - content_height_;
    if (window_end_ == item_count_ && end > scroll_) {
        kinetic_.stop();
        scroll_ = end;
    }
    if (window_before_ == -1 && scroll_ > scroll_border_min_) {
        kinetic_.stop();
        scroll_ = scroll_border_min_;
    }
}

// --- Frame -------------------------------------------------------------------

void VList::update(double dt) {
    free_parked();
    const double old_scroll = scroll_;
    gesture_.tick(dt);
    const int old_content = content_height_;
    const int view = view_height();
    const int anchor = anchor_index();
    const bool changed = slide_rows(dt, anchor);
    fill_gaps(anchor, view);
    coast(dt);
    // Friction, stronger while the stylus holds the list; the ends pull back.
    kinetic_.settle(scroll_, dt, !pressed_row_ && gesture_.pressed(),
                    !gesture_.pressed() && !rows_.empty(), scroll_ends(view));
    cancel_press_off_row();

    if (grow_ && content_height_ != old_content)
        invalidate_layout();
    if (is_effectively_visible()) {
        bool due = scroll_ != old_scroll || changed;
        for (VListItem* row : rows_) due = due || row->is_dirty() || row->is_layout_pending();
        if (due)
            invalidate();
    }
}

int VList::anchor_index() const {
    return pressed_row_ ? pressed_row_->index_ : selected_ != -1 ? selected_ : window_before_ + 1;
}

bool VList::slide_rows(double dt, int anchor) {
    content_height_ = target_height_ = 0;
    int prev = window_before_;
    bool changed = false;
    for (size_t i = 0; i < rows_.size();) {
        VListItem* row = rows_[i];
        row->update(dt);
        const double h0 = row->shown_height_;
        if (row->index_ == -1) {
            if (h0 != 0)
                changed = true;
            if (slide_out(row, dt, h0, prev < anchor)) {
                rows_.erase(rows_.begin() + long(i));
                discard_row(row);
                continue;
            }
        } else {
            size_row(row, width());
            if (h0 != row->height())
                changed = true;
            slide_in(row, dt, h0, anchor);
            prev = row->index_;
        }
        ++i;
    }
    return changed;
}

bool VList::slide_out(VListItem* row, double dt, double h0, bool above_anchor) {
    if (approach(row->shown_height_, 0.0, slide_speed * dt))
        return true;
    if (above_anchor) {
        double d = h0 - row->shown_height_;
        if (window_before_ == -1)
            d = scroll_ > 0 ? 0.0 : std::min(d, -scroll_);
        scroll_ += d;
    }
    content_height_ += trunc_int(row->shown_height_);
    target_height_ += trunc_int(row->shown_height_);
    return false;
}

void VList::slide_in(VListItem* row, double dt, double h0, int anchor) {
    if (!approach(row->shown_height_, row->height(), slide_speed * dt)) {
        if (!row->pending_) {
            row->pending_ = true;
            ++pending_rows_;
        }
    } else {
        clear_pending(row);
    }
    content_height_ += trunc_int(row->shown_height_);
    target_height_ += row->height();
    if (row->index_ < anchor)
        scroll_ -= row->shown_height_ - h0;
    else if (row->index_ == anchor)
        scroll_ -= (row->shown_height_ - h0) * 0.5;
}

void VList::fill_gaps(int anchor, int view) {
    // Holes in the window: give up items above a top edge out of view, and
    // record the others to be filled by sliding rows.
    std::vector<Gap> gaps;
    size_t before_anchor = 0;
    bool anchor_reached = false;
    int prev = window_before_;
    for (VListItem* row : rows_) {
        if (row->index_ == -1)
            continue;
        if (!anchor_reached && row->index_ >= anchor) {
            anchor_reached = true;
            before_anchor = gaps.size();
        }
        if (prev + 1 < row->index_) {
            if (prev == window_before_ && scroll_ <= 0)
                window_before_ = row->index_ - 1;
            else
                gaps.push_back({prev, row->index_});
        }
        prev = row->index_;
    }
    if (!anchor_reached)
        before_anchor = gaps.size();
    if (prev + 1 < window_end_) {
        if ((view - content_height_) - scroll_ <= 0)
            window_end_ = prev + 1;
        else
            gaps.push_back({prev, window_end_});
    }
    for (size_t k = before_anchor; k < gaps.size(); ++k) insert_rows(gaps[k], anchor);
    for (size_t k = before_anchor; k-- > 0;) insert_rows(gaps[k], anchor);
}

void VList::coast(double dt) {
    scroll_ += kinetic_.coast(dt);
    clamp_scroll();
    fill_window();
    if (rows_.empty()) {
        scroll_ = scroll_border_min_;
        kinetic_.stop();
    }
    clamp_scroll();
}

ScrollEnds VList::scroll_ends(int view) const {
    ScrollEnds ends;
    ends.start = scroll_border_min_;
    ends.start_known = window_before_ == -1;
    ends.end = view - scroll_border_max_ - target_height_;
    ends.end_known = window_end_ == item_count_;
    return ends;
}

void VList::cancel_press_off_row() {
    if (!gesture_.pressed() || !pressed_row_)
        return;
    Point row_point;
    const TouchEvent& press = gesture_.press();
    if (hit_row({press.x, press.y}, row_point) != pressed_row_)
        release_pressed();
}

// --- Touch -------------------------------------------------------------------

bool VList::on_touch(const TouchEvent& e) {
    DispatchScope scope(*this);
    gesture_.on_touch(e);
    const int view = view_height();
    Point row_point;
    if (gesture_.pressed()) {
        release_pressed();
        // A press on a moving list only brakes it.
        if (!kinetic_.moving()) {
            VListItem* row = hit_row({e.x, e.y}, row_point);
            pressed_row_ = row;
            if (row) {
                row_event_ = {row_point.x, row_point.y, e.time, true, false};
                if (!row->on_touch(row_event_) && pressed_row_ == row)
                    set_row_state(row, selected_, row);
            }
        }
    } else if (pressed_row_) {
        kinetic_.stop();
        if (hit_row({e.x, e.y}, row_point) != pressed_row_)
            release_pressed();
        if (VListItem* row = pressed_row_) {
            if (row->captured().empty()) {
                if (source_)
                    source_->on_select(this, row->index_);
                release_pressed();
            } else {
                row_event_ = {row_point.x, row_point.y, e.time, false, false};
                pressed_row_ = nullptr;
                row->on_touch(row_event_);
            }
        }
    } else {
        const bool past_start = window_before_ == -1 && scroll_ > scroll_border_min_;
        const bool past_end = window_end_ == item_count_ &&
                              (view - content_height_ - scroll_border_max_) - scroll_ > 0;
        if (past_start || past_end)
            kinetic_.stop();
        else
            kinetic_.fling(-gesture_.velocity_y());
    }
    invalidate();
    return true;
}

void VList::on_touch_move(const TouchEvent& e) {
    DispatchScope scope(*this);
    gesture_.add_sample(e);
    if (!gesture_.pressed() || height() == 0)
        return;
    const Point delta = gesture_.last_delta();
    const double h = height();
    double factor = 1.0;
    const double past_start = scroll_ - scroll_border_min_;
    const double past_end = (h - content_height_ - scroll_border_max_) - scroll_;
    if (delta.y >= 1 && window_before_ == -1 && past_start > 0)
        factor = std::max(0.0, 1 - 2 * past_start / h);
    if (delta.y < 0 && window_end_ == item_count_ && past_end > 0)
        factor = std::max(0.0, 1 - 2 * past_end / h);
    scroll_ += delta.y * factor;
    clamp_scroll();
    row_event_.time = e.time;
    if (pressed_row_ && gesture_.press_time() < 0)
        release_pressed();
    invalidate();
}

// --- Layout and drawing ------------------------------------------------------

void VList::arrange_x() {
    Element::arrange_x();
    for (VListItem* row : rows_) {
        row->invalidate_layout();
        size_row(row, width());
    }
}

void VList::arrange_y() {
    Element::arrange_y();
    refill_ = true;
    if (height() < last_height_ && window_end_ == item_count_)
        scroll_ -= last_height_ - height();
    last_height_ = height();
}

void VList::measure_y(Measure& out) {
    Element::measure_y(out);
    if (!grow_)
        return;
    fill_window();
    const int borders = scroll_border_min_ + scroll_border_max_;
    out.min = std::max(out.min, content_height_ + borders);
    // The layout places an element by its natural size, so that is where the
    // rows' height must show for the list to grow to them.
    out.size = std::max(out.size, content_height_ + borders);
    os::log() << std::wstring(L"Desired size=") + std::to_wstring(out.min) + L"\n";
}

void VList::on_visible_changed(bool effective) {
    Element::on_visible_changed(effective);
    for (VListItem* row : rows_) row->set_visible(effective);
}

void VList::draw(RenderSurface& target, const Point& origin) {
    fill_window();
    const int top = trunc_int(std::floor(scroll_));
    // The list's own children show only in the room above and below the rows.
    if (top > 0) {
        ClipScope clip(target, origin, {width(), top});
        Element::draw(target, origin);
    }
    const int bottom = height() - content_height_ - top;
    if (bottom > 0) {
        ClipScope clip(target, {origin.x, origin.y + height() - bottom}, {width(), bottom});
        Element::draw(target, origin);
    }
    ClipScope clip(target, origin, size());
    int y = origin.y + top;
    for (VListItem* row : rows_) {
        const int h = trunc_int(row->shown_height_);
        ClipScope band(target, {origin.x, y}, {width(), h});
        row->render(target, {origin.x, y});
        y += h;
    }
}
