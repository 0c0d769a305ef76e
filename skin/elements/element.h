#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/types.h"
#include "skin/animation/animation.h"
#include "skin/elements/anchor.h"
#include "skin/elements/element_listeners.h"
#include "skin/input/input_event.h"
#include "skin/render/geometry.h"
#include "skin/render/pixel_op.h"
#include "skin/render/render_surface.h"

class Form;
class PropertiesImpl;
class SkinNode;

// The base of every visible thing of a screen. Elements form a tree on the
// GUI thread:
// - Ownership: an element owns its children (deleted with it), its
//   visibility animation and its cache operator. The child constructor links
//   the new element into its parent, so whatever made it holds no owner of
//   its own. A dying element leaves its parent; a parent clears each child's
//   parent pointer before deleting it.
// - Geometry: x, y, width and height are absolute surface coordinates. A
//   parent places each child by the child's two anchor modes and borders
//   (set_x before set_y); measures are cached and invalidated along the path
//   to the root.
// - Flags: an element is effectively visible (enabled) when its own wish and
//   every ancestor's are; changes travel down only through elements whose
//   effective state changes. Any change marks the element and every ancestor
//   dirty (to draw) or layout-pending (to place), which is how the
//   application knows a frame is due.
// - Dispatch: an element may be destroyed by an input handler of another;
//   the form's dispatch never calls an element that left it meanwhile.
class Element {
  public:
    // The largest side of a cache or an animation snapshot; a larger element
    // is drawn directly and shown without its animation.
    static constexpr int max_cache_side = 4096;

    struct AsRoot {};

    // A child of parent, appended to it. It starts visible and enabled in
    // its own right, and inherits its parent's effective states.
    explicit Element(Element* parent);
    // A root (a form passes itself): it starts hidden until it is shown.
    Element(AsRoot, Form* form);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // --- Virtual operations -------------------------------------------------
    // One log line for this element, then its children one level deeper.
    virtual void dump(int depth);
    // Passed on to every child; text elements first take it when id is theirs.
    virtual void set_text_of(const std::wstring& id, const std::wstring& text);
    virtual void add_child(Element* child);
    // Every occurrence; the child is not deleted.
    virtual void remove_child(Element* child);
    // Reads the element's keys from its skin node and builds its children
    // with the element factory (kadrum::NodeNotRegistered for an unknown
    // "type"; the children made before stay). Subclasses read their own keys
    // after this. The id and anchors are always read; the borders and design
    // size only when the node holds a point record, the table ratio and the
    // cache only when it holds an integer or font record (else the element
    // keeps them, as a form loaded again does); an empty animation name keeps
    // the animation, an unknown one removes it.
    virtual void load(PropertiesImpl& props, const SkinNode* node);
    virtual void set_enabled(bool enabled);
    virtual void on_enabled_changed(bool effective);
    virtual void set_visible(bool visible);
    virtual void on_visible_changed(bool effective);
    // The frame step, dt in seconds.
    virtual void update(double dt);
    // The element's picture with its top-left corner at origin; the base
    // renders the children.
    virtual void draw(RenderSurface& target, const Point& origin);
    virtual void arrange_x();
    virtual void arrange_y();
    virtual void measure_x(Measure& out);
    virtual void measure_y(Measure& out);
    virtual bool hit_test(const TouchEvent& e);
    virtual void on_touch_move(const TouchEvent& e);
    // True when handled.
    virtual bool on_touch(const TouchEvent& e);
    virtual bool on_key(const KeyEvent& e);
    // One typed character.
    virtual bool on_char(const std::wstring& text);

    // A child of the class the node's "type" names, loaded from the node.
    void load_child(PropertiesImpl& props, const SkinNode* child_node);

    // --- Layout -------------------------------------------------------------
    // The cached measure, measured first when invalid.
    Measure measured_x();
    Measure measured_y();
    void set_x(int x, int width);
    void set_y(int y, int height);
    void layout_child_x(Element* child);
    void layout_child_y(Element* child);
    // Both measures invalid and layout pending, here and in every ancestor.
    void invalidate_layout();
    // Dirty here and in every ancestor.
    void invalidate();

    // --- Drawing and showing ------------------------------------------------
    // Draws through the running animation, the cache, or directly.
    void render(RenderSurface& target, const Point& origin);
    // The cache brought up to date: drawn again unless caching is on and the
    // element is clean. Null when the element is too large to cache.
    RenderSurface* prepare_cache();
    // Shows or hides, through the visibility animation when there is one.
    void show(bool visible);

    // --- Search -------------------------------------------------------------
    // A direct child with that id before any deeper one; never this element.
    Element* find(const std::wstring& id);

    void update_parent_enabled();
    void update_parent_visible();

    // --- State --------------------------------------------------------------
    const std::wstring& id() const { return id_; }
    void set_id(const std::wstring& id) { id_ = id; }
    Element* parent() const { return parent_; }
    Form* form() const { return form_; }
    ElementListener* listener() const { return listener_; }
    void set_listener(ElementListener* listener) { listener_ = listener; }
    const std::vector<Element*>& children() const { return children_; }

    int anchor_x() const { return anchor_x_; }
    int anchor_y() const { return anchor_y_; }
    void set_anchors(int anchor_x, int anchor_y);
    const Point& border_min() const { return border_min_; }
    const Point& border_max() const { return border_max_; }
    void set_borders(const Point& border_min, const Point& border_max);
    const Point& design_size() const { return design_size_; }
    void set_design_size(const Point& size);
    int table_ratio() const { return table_ratio_; }
    void set_table_ratio(int ratio) { table_ratio_ = ratio; }

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Point position() const { return {x_, y_}; }
    Point size() const { return {width_, height_}; }

    bool is_visible() const { return visible_; }
    bool is_parent_visible() const { return parent_visible_; }
    bool is_effectively_visible() const { return visible_ && parent_visible_; }
    bool is_enabled() const { return enabled_; }
    bool is_parent_enabled() const { return parent_enabled_; }
    bool is_effectively_enabled() const { return enabled_ && parent_enabled_; }
    bool is_dirty() const { return dirty_; }
    bool is_layout_pending() const { return layout_pending_; }

    // Caching through a copy (alpha -1) or make_alpha_op(alpha); turning it
    // off releases the cache and its operator.
    void set_cache(bool enabled, int alpha = -1);
    bool cache_enabled() const { return cache_enabled_; }
    PixelOp* cache_op() const { return cache_op_.get(); }
    const RenderSurface& cache() const { return cache_; }

    Animation* visibility_animation() const { return visibility_animation_.get(); }
    // Replaces the animation; a caching element hands it a clone of its
    // cache operator.
    void set_visibility_animation(std::unique_ptr<Animation> animation);

  protected:
    // Deletes every child (each clears its parent link first).
    void delete_children();

  private:
    std::unique_ptr<Animation> visibility_animation_;
    std::wstring id_;
    Element* parent_ = nullptr;
    ElementListener* listener_ = nullptr;
    int anchor_x_ = BOTH_SIDE;
    int anchor_y_ = BOTH_SIDE;
    Point border_min_;
    Point design_size_;
    Measure measure_cache_x_;
    Measure measure_cache_y_;
    Point border_max_;
    bool visible_ = true;
    bool parent_visible_ = true;
    bool enabled_ = true;
    bool parent_enabled_ = true;
    bool dirty_ = true;
    bool layout_pending_ = true;
    Form* form_ = nullptr;
    RenderSurface cache_;
    bool cache_enabled_ = false;
    std::unique_ptr<PixelOp> cache_op_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Element*> children_;  // owned
    int table_ratio_ = 0;
};

// The descendant of container with that id: its geometry listener becomes
// listener (which may be null) and out receives it; kadrum::NodeNotFound
// (container's id, id), out unchanged, when there is none.
void bind_element(Element*& out, Element* container, const std::wstring& id,
                  ElementListener* listener);
