#include "skin/render/nine_part_plan.h"

#include <gtest/gtest.h>

// In the namespace of AxisPlan, so that the test macros find them.
bool operator==(const AxisPlan& x, const AxisPlan& y);
std::ostream& operator<<(std::ostream& out, const AxisPlan& x);

namespace {

struct PlanCase {
    const char* name;
    int p, n, a, b, c, d, lo, hi;
    AxisPlan plan;  // dest, len, first_start, first_len, last_start, last_len, phase, mid_len
};

// A bitmap cut 0 | 4 | 6 | 10 on one axis, drawn at 0 unless said.
TEST(AxisPlan, BordersKeepTheirSizeOrAreSqueezedAndTheClipCutsBothEnds) {
    // clang-format off
    const PlanCase cases[] = {
        {"9 wide: both borders and one middle pixel", 0, 9, 0, 4, 6, 10, 0, 100, {0, 9, 0, 4, 6, 4, 0, 1}},
        {"8 wide: the last border loses its inner pixel", 0, 8, 0, 4, 6, 10, 0, 100, {0, 8, 0, 4, 7, 3, 0, 1}},
        {"5 wide: two, one middle, two", 0, 5, 0, 4, 6, 10, 0, 100, {0, 5, 0, 2, 8, 2, 0, 1}},
        {"1 wide: the middle alone", 0, 1, 0, 4, 6, 10, 0, 100, {0, 1, 0, 0, 10, 0, 0, 1}},
        {"20 wide", 3, 20, 0, 4, 6, 10, 0, 100, {3, 20, 0, 4, 6, 4, 0, 12}},
        {"20 wide, cut 2 into the first border", 0, 20, 0, 4, 6, 10, 2, 100, {2, 18, 2, 2, 6, 4, 0, 12}},
        {"20 wide, cut 7: the middle starts at phase 1", 0, 20, 0, 4, 6, 10, 7, 100, {7, 13, 0, 0, 6, 4, 1, 9}},
        {"20 wide, cut 18 into the last border", 0, 20, 0, 4, 6, 10, 18, 100, {18, 2, 0, 0, 8, 2, 0, 0}},
        {"20 wide, cut on the right inside the last border", 0, 20, 0, 4, 6, 10, 0, 18, {0, 18, 0, 4, 6, 2, 0, 12}},
        {"20 wide, cut on the right into the middle", 0, 20, 0, 4, 6, 10, 0, 10, {0, 10, 0, 4, 6, 0, 0, 6}},
        {"20 wide, cut on the right into the first border", 0, 20, 0, 4, 6, 10, 0, 3, {0, 3, 0, 3, 6, 0, 0, 0}},
        {"20 wide, cut on both sides", 0, 20, 0, 4, 6, 10, 5, 15, {5, 10, 0, 0, 6, 0, 1, 10}},
        {"uneven borders squeezed", 0, 6, 0, 1, 2, 9, 0, 100, {0, 6, 0, 1, 5, 4, 0, 1}},
        {"no frame: all middle", 0, 25, 0, 0, 10, 10, 0, 100, {0, 25, 0, 0, 10, 0, 0, 25}},
        {"empty middle drawn wider than the borders", 0, 12, 0, 4, 4, 8, 0, 100, {0, 12, 0, 4, 4, 4, 0, 4}},
        {"empty middle, cut inside it: no phase", 0, 12, 0, 4, 4, 8, 7, 100, {7, 5, 0, 0, 4, 4, 0, 1}},
        {"empty bitmap", 0, 5, 0, 0, 0, 0, 1, 100, {1, 4, 0, 0, 0, 0, 0, 4}},
    };
    // clang-format on
    for (const PlanCase& c : cases)
        EXPECT_EQ(plan_axis(c.p, c.n, c.a, c.b, c.c, c.d, c.lo, c.hi), c.plan) << c.name;
}

}  // namespace

bool operator==(const AxisPlan& x, const AxisPlan& y) {
    return x.dest == y.dest && x.len == y.len && x.first_start == y.first_start &&
           x.first_len == y.first_len && x.last_start == y.last_start && x.last_len == y.last_len &&
           x.phase == y.phase && x.mid_len == y.mid_len;
}

std::ostream& operator<<(std::ostream& out, const AxisPlan& x) {
    return out << "{dest " << x.dest << ", len " << x.len << ", first " << x.first_start << "+"
               << x.first_len << ", last " << x.last_start << "+" << x.last_len << ", phase "
               << x.phase << ", mid " << x.mid_len << "}";
}
