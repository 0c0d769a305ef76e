#pragma once

// How one axis of a nine-part picture is laid out: the bitmap's coordinates
// a <= b <= c <= d cut it into a first border [a, b), a middle [b, c) and a
// last border [c, d). Drawn n long at p, the borders keep their length and
// the middle is repeated to fill what is left; when the borders do not fit,
// both are squeezed, keeping their outer ends, with one middle pixel between
// them. The part of [p, p + n) outside [lo, hi) is cut off.
struct AxisPlan {
    int dest;         // first visible coordinate
    int len;          // visible length
    int first_start;  // bitmap coordinate of the first visible border pixel
    int first_len;
    int last_start;
    int last_len;
    int phase;  // offset into the middle of the first visible middle pixel
    int mid_len;
};

// With lo < hi and [p, p + n) meeting [lo, hi).
AxisPlan plan_axis(int p, int n, int a, int b, int c, int d, int lo, int hi);
