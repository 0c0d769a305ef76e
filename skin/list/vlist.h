#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "skin/elements/element.h"
#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/input/gesture_tracker.h"
#include "skin/list/kinetic_scroller.h"

class VList;

// One row of a virtual list: a root form that a ListSource makes for an item
// index. The list owns it from then on, places it at (0, 0) in its own
// coordinates and hands it touch events in those coordinates.
class VListItem : public Form {
  public:
    VListItem() = default;

    // Fills the row from the data of index(); created is true when the row was
    // just made for the window, false when its item changed.
    virtual void update_item(VList* list, const bool& created);

    // The item the row shows; -1 once the item was removed (the row slides out).
    int index() const { return index_; }
    // The height the row takes in the list now, sliding towards height().
    double shown_height() const { return shown_height_; }
    // Still sliding in.
    bool pending() const { return pending_; }

  private:
    friend class VList;
    int index_ = -1;
    double shown_height_ = 0.0;
    bool pending_ = false;
};

// The area that a growing list fills its window to, handed down by the list's
// owner: the application's client area while an application runs.
class ClientArea {
  public:
    virtual ~ClientArea() = default;
    // Its height; none when there is no such area.
    virtual std::optional<int> client_height() const = 0;
};

// A vertically scrolling list whose rows exist only near the visible band.
// Rows come from the ListSource on demand and are owned here. The list
// scrolls kinetically (drag, fling with friction, resistance past the ends,
// spring back) and slides inserted and removed rows at 200 pixels per second
// while the row the user looks at stays in place.
//
// Rows may be dropped while their own touch handling runs (a row's button
// that makes the source reset the list): such rows are parked and deleted at
// the start of the next update, never while a call into them is on the stack.
//
// GUI thread only.
class VList : public Element {
  public:
    static constexpr double slide_speed = 200.0;  // pixels per second
    static constexpr double spring_speed = KineticScroller::spring_speed;
    static constexpr double max_fling = KineticScroller::max_fling;
    static constexpr int max_pending_rows = 4;

    explicit VList(Element* parent);
    ~VList() override;

    // The base's keys, then "scroll_border_min" and "scroll_border_max" (the
    // y of each point) and "grow" (an integer, non-zero).
    void load(PropertiesImpl& props, const SkinNode* node) override;
    // The skin's values: the gaps kept above the first and below the last
    // item, and whether the list asks for the height of its rows.
    void set_scroll_borders(int border_min, int border_max);
    void set_grow(bool grow);
    // The height of the application's client area, which a growing list
    // fills its window to; without it (0) the client area's.
    void set_client_height(int height) { client_height_ = height; }
    // The area a growing list fills its window to, asked every time (its
    // height follows the display); not owned, and must outlive the list or
    // be cleared. Without one a growing list is bounded by its own height.
    void set_client_area(const ClientArea* area) { client_area_ = area; }

    void set_source(ListSource* source);
    void reset(int count);
    void scroll_to_index(int index);
    void on_item_inserted(int index);
    void on_item_changed(int index);
    void on_item_removed(int index);
    // The item drawn in its selected state; -1 for none.
    void set_selected(int index);

    void on_visible_changed(bool effective) override;
    void update(double dt) override;
    void draw(RenderSurface& target, const Point& origin) override;
    void arrange_x() override;
    void arrange_y() override;
    void measure_y(Measure& out) override;
    void on_touch_move(const TouchEvent& e) override;
    bool on_touch(const TouchEvent& e) override;

    ListSource* source() const { return source_; }
    const std::vector<VListItem*>& rows() const { return rows_; }
    VListItem* pressed_row() const { return pressed_row_; }
    int selected() const { return selected_; }
    int window_before() const { return window_before_; }
    int window_end() const { return window_end_; }
    int item_count() const { return item_count_; }
    int content_height() const { return content_height_; }
    int target_height() const { return target_height_; }
    int pending_rows() const { return pending_rows_; }
    double scroll() const { return scroll_; }
    double velocity() const { return kinetic_.velocity(); }
    int scroll_border_min() const { return scroll_border_min_; }
    int scroll_border_max() const { return scroll_border_max_; }
    // Rows dropped during dispatch, deleted at the next update.
    size_t parked_rows() const { return parked_.size(); }

  private:
    struct Gap {
        int start;
        int end;
    };
    class DispatchScope;

    // The height the window is filled to.
    int view_height() const;
    void size_row(VListItem* row, int width);
    void set_row_state(VListItem* row, int selected, VListItem* pressed);
    void setup_row(VListItem* row, int index, bool created);
    void release_pressed();
    void delete_all_rows();
    // Deletes the row now, or parks it while a dispatch is running.
    void discard_row(VListItem* row);
    void free_parked();
    void clear_pending(VListItem* row);
    VListItem* hit_row(const Point& point, Point& row_point);
    VListItem* make_row(int index);
    // Rows made and dropped until they cover the view's height and no more;
    // after a reset or a change of height, also fitted to it again.
    void fill_window();
    // Rows for the gap over the first row.
    void fill_above();
    // Rows wholly above the top edge go.
    void drop_rows_above();
    // Rows until the bottom edge is covered.
    void fill_below(int view);
    // Rows wholly below the bottom edge go.
    void drop_rows_below(int view);
    // Fitted to the height again.
    void refit(int view);
    void insert_rows(const Gap& gap, int anchor);
    void clamp_scroll();
    // The steps of a frame. The item that stays in place while rows slide:
    // the pressed one, else the selected one, else the first of the window.
    int anchor_index() const;
    // Every row slides a frame's way towards its height, a removed one
    // towards none (and goes once there), the scroll following so that the
    // anchor stays; true when a row's height changed.
    bool slide_rows(double dt, int anchor);
    bool slide_out(VListItem* row, double dt, double h0, bool above_anchor);
    void slide_in(VListItem* row, double dt, double h0, int anchor);
    // Holes between the rows get sliding rows, nearest the anchor first.
    void fill_gaps(int anchor, int view);
    // The fling's distance, then the window filled again and kept in range.
    void coast(double dt);
    ScrollEnds scroll_ends(int view) const;
    // A press whose row moved away from under the stylus is cancelled.
    void cancel_press_off_row();

    int scroll_border_min_ = 0;
    int scroll_border_max_ = 0;
    bool grow_ = false;
    ListSource* source_ = nullptr;
    std::vector<VListItem*> rows_;  // owned
    int window_before_ = -1;
    int window_end_ = 0;
    bool refill_ = true;
    VListItem* pressed_row_ = nullptr;
    int selected_ = -1;
    int content_height_ = 0;
    int target_height_ = 0;
    int item_count_ = 0;
    int pending_rows_ = 0;
    int last_height_ = 0;
    double scroll_ = 0.0;
    KineticScroller kinetic_;
    GestureTracker gesture_;
    TouchEvent row_event_;
    int client_height_ = 0;
    const ClientArea* client_area_ = nullptr;  // not owned
    int dispatch_depth_ = 0;
    std::vector<std::unique_ptr<VListItem>> parked_;
};
