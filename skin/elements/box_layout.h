#pragma once

#include "skin/elements/element.h"

// The box layouts: a table lines its children up along one axis (the box
// axis: x for "htable", y for "vtable") and shares its extent between them.
// Each visible child first gets its minimum; the children that can grow
// then grow toward their natural sizes together (remainders to the later
// ones); room beyond every natural size goes to the children with a
// "table_ratio" weight, in proportion to their weights, and stays empty at
// the far end when no child has one. When even the minimums do not fit, all
// shrink in proportion to their minimums; when the borders alone do not fit,
// every child gets size 0 at the table's edge. A child whose own visible
// flag is off takes no room and keeps its rectangle. Across the box axis the
// children are placed by their anchors as in any element.
class HTableElement : public Element {
  public:
    explicit HTableElement(Element* parent) : Element(parent) {}
    void measure_x(Measure& out) override;
    void arrange_x() override;
};

class VTableElement : public Element {
  public:
    explicit VTableElement(Element* parent) : Element(parent) {}
    void measure_y(Measure& out) override;
    void arrange_y() override;
};
