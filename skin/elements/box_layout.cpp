#include "skin/elements/box_layout.h"

#include <algorithm>
#include <vector>

#include "core/base/types.h"

namespace {

// One axis of an element, so that both tables run the same code.
struct Axis {
    bool vertical;

    Measure measured(Element* e) const { return vertical ? e->measured_y() : e->measured_x(); }
    int anchor(const Element* e) const { return vertical ? e->anchor_y() : e->anchor_x(); }
    int bmin(const Element* e) const { return vertical ? e->border_min().y : e->border_min().x; }
    int bmax(const Element* e) const { return vertical ? e->border_max().y : e->border_max().x; }
    int design(const Element* e) const {
        return vertical ? e->design_size().y : e->design_size().x;
    }
    int position(const Element* e) const { return vertical ? e->y() : e->x(); }
    int extent(const Element* e) const { return vertical ? e->height() : e->width(); }
    void place(Element* e, int pos, int size) const {
        if (vertical)
            e->set_y(pos, size);
        else
            e->set_x(pos, size);
    }
};

// A measure as a share can use it: a negative minimum is no minimum, and
// one above the natural size means the minimum (the child cannot take less,
// so it wants at least that much).
Measure normalised(Measure m) {
    m.min = std::max(m.min, 0);
    m.size = std::max(m.size, m.min);
    return m;
}

// floor(a * b / c) for c > 0 and a, b >= 0, without overflow.
int scaled(s64 a, s64 b, s64 c) {
    return int(a * b / c);
}

void measure_box(const Axis& axis, Element* table, Measure& out) {
    out.size = std::max(out.size, axis.design(table));
    int sum = 0;
    int shrink = 0;
    for (Element* child : table->children()) {
        if (!child->is_visible())
            continue;
        const Measure c = normalised(axis.measured(child));
        sum += needed_extent(axis.anchor(child), axis.bmin(child), c.size, axis.bmax(child));
        shrink += c.size - c.min;
    }
    out.size = std::max(out.size, sum);
    out.min = std::max(out.min, sum - shrink);
}

struct Cell {
    Element* child = nullptr;
    int size = 0;
    int min = 0;
    int border = 0;
    int weight = 0;
    int assigned = 0;
};

// Grows every cell from its minimum toward its size by an even share of
// extra, round after round, handing what a full cell could not take to those
// still growing.
void grow_to_sizes(std::vector<Cell>& cells, int extra, int growing) {
    while (extra > 0 && growing > 0) {
        int leftover = 0;
        int still_growing = 0;
        int k = 0;
        for (Cell& cell : cells) {
            if (cell.assigned >= cell.size)
                continue;
            ++k;
            const int share = scaled(k, extra, growing) - scaled(k - 1, extra, growing);
            const int room = cell.size - cell.assigned;
            if (share < room) {
                cell.assigned += share;
                ++still_growing;
            } else {
                cell.assigned = cell.size;
                leftover += share - room;
            }
        }
        extra = leftover;
        growing = still_growing;
    }
}

void arrange_box(const Axis& axis, Element* table) {
    std::vector<Cell> cells;
    int avail = axis.extent(table);
    s64 sum_min = 0;
    s64 sum_size = 0;
    s64 total_weight = 0;
    int flexible = 0;
    for (Element* child : table->children()) {
        if (!child->is_visible())
            continue;
        Cell cell;
        cell.child = child;
        const Measure m = normalised(axis.measured(child));
        cell.size = m.size;
        cell.min = m.min;
        cell.border = border_space(axis.anchor(child), axis.bmin(child), axis.bmax(child));
        cell.weight = std::max(child->table_ratio(), 0);
        avail -= cell.border;
        sum_min += cell.min;
        sum_size += cell.size;
        total_weight += cell.weight;
        if (cell.min != cell.size)
            ++flexible;
        cells.push_back(cell);
    }

    const int origin = axis.position(table);
    if (avail <= 0) {
        for (const Cell& cell : cells) axis.place(cell.child, origin, 0);
        return;
    }

    if (avail <= sum_min) {
        // Below the minimums: shares in proportion to them, adding up to avail.
        s64 before = 0;
        for (Cell& cell : cells) {
            const s64 after = before + cell.min;
            cell.assigned = scaled(after, avail, sum_min) - scaled(before, avail, sum_min);
            before = after;
        }
    } else {
        for (Cell& cell : cells) cell.assigned = cell.min;
        const int extra = int(std::min<s64>(avail, sum_size) - sum_min);
        grow_to_sizes(cells, extra, flexible);
        // The rest beyond every natural size, by weight: cumulative floors of
        // weight over total weight, so the parts add up to exactly the rest.
        const s64 rest = avail > sum_size ? avail - sum_size : 0;
        if (rest > 0 && total_weight > 0) {
            s64 before = 0;
            for (Cell& cell : cells) {
                if (cell.weight <= 0)
                    continue;
                const s64 after = before + cell.weight;
                cell.assigned +=
                    scaled(after, rest, total_weight) - scaled(before, rest, total_weight);
                before = after;
            }
        }
    }

    int pos = origin;
    for (const Cell& cell : cells) {
        Element* child = cell.child;
        const int slot = cell.assigned + cell.border;
        const int size =
            child_size(axis.anchor(child), axis.bmin(child), cell.assigned, axis.bmax(child), slot);
        const int offset =
            child_position(axis.anchor(child), axis.bmin(child), size, axis.bmax(child), slot);
        axis.place(child, pos + offset, size);
        pos += slot;
    }
}

}  // namespace

void HTableElement::measure_x(Measure& out) {
    measure_box(Axis{false}, this, out);
}

void HTableElement::arrange_x() {
    arrange_box(Axis{false}, this);
}

void VTableElement::measure_y(Measure& out) {
    measure_box(Axis{true}, this, out);
}

void VTableElement::arrange_y() {
    arrange_box(Axis{true}, this);
}
