#include "skin/animation/flip_animation.h"

#include <algorithm>
#include <cmath>

#include <cstdint>

namespace {

constexpr double pi = 3.14159265358979323846;

// Screen values far beyond any surface stay far beyond it, without the
// undefined conversion of a huge or non-finite double.
int clamp_to_int(double v) {
    if (!(v > -1e9))
        return -1000000000;
    if (!(v < 1e9))
        return 1000000000;
    return int(v);
}

struct Vec {
    double x, y, z;
};

Vec lerp(const double* a, const double* b, double t) {
    return {(1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1], (1 - t) * a[2] + t * b[2]};
}

// The turning picture on the screen: its edge a (v = 0) and edge b (v = 1),
// each level, at their depths, rows and left and right ends.
struct Edges {
    double za, zb;
    double ya, yb;
    double left_a, left_b, right_a, right_b;
};

// Edge a is L - V, edge b is L + V; false when an edge is at or behind the
// eye, where nothing sensible can be drawn.
bool project(const Vec& l, const Vec& r, double vy, double vz, int w, int h, Edges* e) {
    e->za = l.z - vz;
    e->zb = l.z + vz;
    if (!(e->za > 1e-9 && e->zb > 1e-9))
        return false;
    auto screen_x = [&](double x, double z) { return x / z * 2 * (h * 0.5) + w * 0.5; };
    auto screen_y = [&](double y, double z) { return (y / z * 2 + 1) * (h * 0.5); };
    e->ya = screen_y(l.y - vy, e->za);
    e->yb = screen_y(l.y + vy, e->zb);
    e->left_a = screen_x(l.x, e->za);
    e->left_b = screen_x(l.x, e->zb);
    e->right_a = screen_x(r.x, e->za);
    e->right_b = screen_x(r.x, e->zb);
    return true;
}

// The rows and columns that may be written: the rectangle of "to" at the
// origin, inside the target's clip.
struct Band {
    int row_lo, row_hi, col_lo, col_hi;
    bool empty() const { return row_lo >= row_hi || col_lo >= col_hi; }
};

Band band_of(const RenderSurface& target, const Point& origin, int w, int h) {
    const Point clip_min = target.clip_min();
    const Point clip_max = target.clip_max();
    return {std::max(0, clip_min.y - origin.y), std::min(h, clip_max.y - origin.y),
            std::max(0, clip_min.x - origin.x), std::min(w, clip_max.x - origin.x)};
}

// One screen row of the picture at height y between the two edges: the span
// between the interpolated left and right ends, sampled from the picture's
// row at the perspective-correct v.
void draw_row(const Edges& e, double y, bool reversed, const Surface& in, const Point& psize,
              Surface& out, const Point& origin, const Band& band, int w) {
    const int row = int(y);
    const double s = (y - e.ya) / (e.yb - e.ya);
    const double lx = e.left_a + (e.left_b - e.left_a) * s;
    const double rx = e.right_a + (e.right_b - e.right_a) * s;
    // v / z and 1 / z run linearly along the screen.
    const double v = (s / e.zb) / ((1 - s) / e.za + s / e.zb);
    const double source_v = reversed ? 1.0 - v : v;

    int xl = clamp_to_int(lx);
    int xr = clamp_to_int(rx);
    const double du = 1.0 / (rx - lx);
    if (!std::isfinite(du))
        return;
    double u0 = 0.0;
    if (xl < 0) {
        u0 = -xl * du;
        xl = 0;
    }
    xr = std::min(xr, w);
    if (xr <= xl)
        return;
    const int source_row = std::clamp(clamp_to_int(psize.y * source_v), 0, psize.y - 1);
    const double u_fixed = psize.x * u0 * 1024;
    const double du_fixed = psize.x * du * 1024;
    if (!std::isfinite(u_fixed) || !std::isfinite(du_fixed))
        return;
    std::int64_t u = clamp_to_int(u_fixed);
    const std::int64_t step = clamp_to_int(du_fixed);
    const int first = std::max(xl, band.col_lo);
    const int last = std::min(xr, band.col_hi);
    u += step * (first - xl);
    const u16* src = in.row(source_row);
    u16* dst = out.row(origin.y + row);
    for (int x = first; x < last; ++x, u += step)
        dst[origin.x + x] = src[std::clamp<std::int64_t>(u >> 10, 0, psize.x - 1)];
}

}  // namespace

std::unique_ptr<Animation> FlipAnimation::clone() const {
    return std::make_unique<FlipAnimation>();
}

FlipAnimation::Geometry FlipAnimation::geometry_of(const RenderSurface& s, int hx, int hy) {
    const Point size = s.size();
    Geometry g;
    const double y = double(size.y / 2 - hy) / hy;
    g.left[0] = double(-hx) / hy;
    g.right[0] = double(size.x - hx) / hy;
    g.left[1] = g.right[1] = y;
    g.left[2] = g.right[2] = 2.0;
    g.half_height = (size.y * 0.5) / hy;
    return g;
}

void FlipAnimation::start(RenderSurface* from, int direction, RenderSurface* to) {
    Animation::start(from, direction, to);
    size_ = to_.size();
    const int hx = int(size_.x * 0.5);
    const int hy = int(size_.y * 0.5);
    if (size_.x < 2 || size_.y < 2) {
        // Too small to turn: draw() draws nothing, and the geometry would
        // divide by a zero half height.
        from_geometry_ = to_geometry_ = Geometry{};
        return;
    }
    from_geometry_ = geometry_of(from_, hx, hy);
    to_geometry_ = geometry_of(to_, hx, hy);
}

void FlipAnimation::draw(RenderSurface& target, const Point& origin) {
    const int w = size_.x;
    const int h = size_.y;
    Surface* out = target.surface();
    if (w < 2 || h < 2 || !out)
        return;

    const double t = t_;
    const Vec l = lerp(from_geometry_.left, to_geometry_.left, t);
    const Vec r = lerp(from_geometry_.right, to_geometry_.right, t);
    const double half = (1 - t) * from_geometry_.half_height + t * to_geometry_.half_height;
    const double theta = t * pi;
    Edges e;
    if (!project(l, r, std::cos(theta) * half, std::sin(theta) * half, w, h, &e))
        return;

    show_to_ = e.yb < e.ya;
    const RenderSurface& picture = show_to_ ? to_ : from_;
    const Surface* in = picture.surface();
    const Point psize = picture.size();
    if (!in || psize.x <= 0 || psize.y <= 0)
        return;
    if (!(std::fabs(e.yb - e.ya) >= 1e-9) || !std::isfinite(e.ya) || !std::isfinite(e.yb))
        return;

    const Band band = band_of(target, origin, w, h);
    if (band.empty())
        return;

    const double top = std::min(e.ya, e.yb);
    const double bottom = std::max(e.ya, e.yb);
    // Whole steps that end above row 0 are skipped, not walked.
    double y = top;
    if (y <= -1.0)
        y += std::floor(-y);
    for (; y <= bottom && y < h; y += 1.0) {
        const int row = int(y);
        if (row >= band.row_lo && row < band.row_hi)
            draw_row(e, y, show_to_, *in, psize, *out, origin, band, w);
    }
}
