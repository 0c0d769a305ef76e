#include "skin/elements/box_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "skin/elements/form.h"

namespace {

// A child with a given measure along both axes.
class Sized : public Element {
  public:
    Sized(Element* parent, int size, int min) : Element(parent), size_(size), min_(min) {}
    void measure_x(Measure& out) override { out = {size_, min_}; }
    void measure_y(Measure& out) override { out = {size_, min_}; }

  private:
    int size_;
    int min_;
};

struct ChildSpec {
    int size;
    int min;
    int ratio = 0;
    int bmin = 0;
    int bmax = 0;
    bool visible = true;
    int anchor = BOTH_SIDE;
};

struct Placed {
    int pos;
    int size;
    bool operator==(const Placed& o) const { return pos == o.pos && size == o.size; }
};

std::string text(const std::vector<Placed>& v) {
    std::string out;
    for (const Placed& p : v) out += std::to_string(p.pos) + "+" + std::to_string(p.size) + " ";
    return out;
}

// A table of extent at position 5 of a form, along x (htable) or y
// (vtable); the children's places along that axis. Hidden children report
// where they were before (-7 + 0).
std::vector<Placed> lay_out(bool vertical, int extent, const std::vector<ChildSpec>& specs,
                            Measure* measure = nullptr) {
    Form form;
    Element* table = vertical ? static_cast<Element*>(new VTableElement(&form))
                              : static_cast<Element*>(new HTableElement(&form));
    // Stretched to exactly extent, whatever the children want.
    table->set_borders({5, 5}, {995 - extent, 995 - extent});
    table->set_design_size({extent, extent});
    std::vector<Element*> children;
    for (const ChildSpec& s : specs) {
        Element* child = new Sized(table, s.size, s.min);
        child->set_table_ratio(s.ratio);
        child->set_anchors(s.anchor, s.anchor);
        child->set_borders({s.bmin, s.bmin}, {s.bmax, s.bmax});
        if (!s.visible) {
            child->set_x(-7, 0);
            child->set_y(-7, 0);
            child->set_visible(false);
        }
        children.push_back(child);
    }
    if (measure)
        *measure = vertical ? table->measured_y() : table->measured_x();
    form.set_x(0, 1000);
    form.set_y(0, 1000);
    std::vector<Placed> out;
    for (Element* child : children)
        out.push_back(vertical ? Placed{child->y(), child->height()}
                               : Placed{child->x(), child->width()});
    return out;
}

struct LayoutCase {
    const char* name;
    int extent;
    std::vector<ChildSpec> children;
    std::vector<Placed> expected;
};

TEST(BoxLayout, SharesTheExtentAlongEitherAxis) {
    // clang-format off
    const std::vector<LayoutCase> cases = {
        {"borders wider than the table: all 0 at the edge", 10, {{20, 20, 0, 4, 4}, {20, 20, 0, 4, 4}}, {{5, 0}, {5, 0}}},
        {"below the minimums: in proportion to them", 20, {{10, 10}, {30, 30}}, {{5, 5}, {10, 15}}},
        {"below the minimums with borders", 26, {{10, 10, 0, 1, 2}, {30, 30, 0, 3, 0}}, {{6, 5}, {16, 15}}},
        {"growing toward the sizes, the leftover to those still growing", 50, {{50, 10}, {20, 10}}, {{5, 30}, {35, 20}}},
        {"room beyond the sizes without weights stays empty", 100, {{20, 10}, {30, 30}}, {{5, 20}, {25, 30}}},
        {"ratios 1:1:1 share a rest 10 as 3, 3, 4", 40, {{10, 10, 1}, {10, 10, 1}, {10, 10, 1}}, {{5, 3 + 10}, {18, 3 + 10}, {31, 4 + 10}}},
        {"ratios 1 and 3 share a rest of 8 as 2 and 6", 28, {{10, 10, 1}, {10, 10, 3}}, {{5, 12}, {17, 16}}},
        {"a hidden child: no room, its place kept", 30, {{10, 10, 1}, {50, 50, 1, 0, 0, false}, {10, 10, 0}}, {{5, 20}, {-7, 0}, {25, 10}}},
        {"a minimum above the size is the size", 30, {{5, 20}, {10, 10}}, {{5, 20}, {25, 10}}},
        {"a negative minimum is no minimum", 4, {{10, -6}, {10, 0}}, {{5, 2}, {7, 2}}},
        {"MIN_SIDE child in its slot", 40, {{10, 10, 0, 2, 3, true, MIN_SIDE}, {10, 10}}, {{7, 10}, {17, 10}}},
    };
    // clang-format on
    for (bool vertical : {false, true}) {
        for (const LayoutCase& c : cases) {
            const std::vector<Placed> got = lay_out(vertical, c.extent, c.children);
            EXPECT_EQ(text(got), text(c.expected))
                << c.name << (vertical ? " (vtable)" : " (htable)");
        }
    }
}

TEST(BoxLayout, MeasureSumsTheVisibleChildren) {
    for (bool vertical : {false, true}) {
        Measure m;
        lay_out(vertical, 7,
                {{20, 5, 0, 1, 2}, {10, 10, 0, 3, 0, true, MIN_SIDE}, {99, 99, 0, 0, 0, false}},
                &m);
        EXPECT_EQ(m.size, 23 + 13) << vertical;
        EXPECT_EQ(m.min, 8 + 13) << vertical;
        lay_out(vertical, 70, {{20, 5}}, &m);
        EXPECT_EQ(m.size, 70) << vertical;  // the design size is a floor for size only
        EXPECT_EQ(m.min, 5) << vertical;
    }
}

TEST(BoxLayout, SeededSharesNeverNegativeNeverTooManyAndWeightsTakeTheWholeRest) {
    std::mt19937 random(20240523);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 400; ++round) {
        const bool vertical = round % 2 == 1;
        const int extent = pick(0, 300);
        std::vector<ChildSpec> specs(size_t(pick(1, 6)));
        for (ChildSpec& s : specs) {
            s.size = pick(-5, 80);
            s.min = pick(-5, 80);
            s.ratio = pick(0, 2) == 0 ? 0 : pick(-1, 5);
            s.visible = pick(0, 5) != 0;
        }
        const std::vector<Placed> got = lay_out(vertical, extent, specs);
        int sum = 0;
        int sum_size = 0;
        bool weighted = false;
        for (size_t i = 0; i < specs.size(); ++i) {
            if (!specs[i].visible)
                continue;
            ASSERT_GE(got[i].size, 0) << round;
            sum += got[i].size;
            sum_size += std::max({specs[i].size, specs[i].min, 0});
            weighted = weighted || specs[i].ratio > 0;
        }
        ASSERT_LE(sum, extent) << round;
        if (weighted && extent > sum_size) {
            ASSERT_EQ(sum, extent) << round;
        }
        // Slots follow one another from the table's edge.
        int pos = 5;
        for (size_t i = 0; i < specs.size(); ++i) {
            if (!specs[i].visible)
                continue;
            ASSERT_EQ(got[i].pos, pos) << round;
            pos += got[i].size;
        }
    }
}

}  // namespace
