#pragma once

#include "skin/render/pixel_op.h"
#include "skin/render/span_filter.h"
#include "skin/render/surface.h"

// The rectangle walkers: each cuts a rectangle into the rows that lie inside
// both the clip (x0, y0)-(x1, y1), end exclusive, and the target surface, and
// hands every row to an operator or filter. A null surface or a rectangle that
// is empty after clipping draws nothing.

// The w x h source rectangle at (sx, sy) onto the target at (x, y). Nothing
// unless the source rectangle lies inside the source surface.
void copy_rect(Surface* target, int x, int y, int w, int h, const Surface* source, int sx, int sy,
               int x0, int y0, int x1, int y1, PixelOp& op);

// The sw x sh source rectangle at (sx, sy) scaled onto the w x h rectangle
// at (x, y), sampled in steps of 10 fraction bits. Nothing unless the source
// rectangle is at least one pixel and lies inside the source surface.
void stretch_rect(Surface* target, int x, int y, int w, int h, const Surface* source, int sx,
                  int sy, int sw, int sh, int x0, int y0, int x1, int y1, PixelOp& op);

// The filter over every row of the w x h rectangle at (x, y).
void apply_filter_rect(Surface* surface, int x, int y, int w, int h, int x0, int y0, int x1, int y1,
                       SpanFilter& f);
