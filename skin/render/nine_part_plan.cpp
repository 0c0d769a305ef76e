#include "skin/render/nine_part_plan.h"

AxisPlan plan_axis(int p, int n, int a, int b, int c, int d, int lo, int hi) {
    const int first_border = b - a, last_border = d - c;
    AxisPlan plan{};
    plan.dest = p;
    plan.len = n;
    plan.phase = 0;
    plan.first_start = a;
    if (n > first_border + last_border) {
        plan.first_len = first_border;
        plan.last_start = c;
        plan.last_len = last_border;
    } else {
        int f = n / 2, g = (n - 1) / 2;
        if (f > first_border) {
            g += f - first_border;
            f = first_border;
        }
        if (g > last_border) {
            f += g - last_border;
            g = last_border;
        }
        plan.first_len = f;
        plan.last_len = g;
        plan.last_start = d - g;
    }
    plan.mid_len = n - plan.first_len - plan.last_len;

    if (p < lo) {
        const int k = lo - p;
        plan.dest = lo;
        if (k < plan.first_len) {
            plan.first_len -= k;
            plan.first_start += k;
            plan.len = n - k;
        } else {
            const int k2 = k - plan.first_len;
            plan.len = n - plan.first_len;
            plan.first_len = 0;
            if (k2 < plan.mid_len) {
                plan.mid_len -= k2;
                // An empty middle has no phase: nothing of it is drawn.
                plan.phase = c > b ? k2 % (c - b) : 0;
                plan.len -= k2;
            } else {
                const int k3 = k2 - plan.mid_len;
                plan.len -= plan.mid_len;
                plan.mid_len = 0;
                if (k3 < plan.last_len) {
                    plan.last_start += k3;
                    plan.len -= k3;
                    plan.last_len -= k3;
                } else {
                    plan.last_len = 0;
                    plan.len = 0;
                    return plan;
                }
            }
        }
    }

    if (plan.dest + plan.len > hi) {
        int e = plan.dest + plan.len - hi;
        plan.len -= e;
        if (e <= plan.last_len) {
            plan.last_len -= e;
        } else {
            e -= plan.last_len;
            plan.last_len = 0;
            if (e <= plan.mid_len) {
                plan.mid_len -= e;
            } else {
                plan.first_len -= e - plan.mid_len;
                plan.mid_len = 0;
            }
        }
    }
    return plan;
}
