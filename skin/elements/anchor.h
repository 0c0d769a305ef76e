#pragma once

// How an element sits inside its parent along one axis, and the arithmetic
// that places it. Every function takes a mode number as the skin gave it: a
// number outside 0..6 behaves as the tables of anchor.cpp say, never fails.

// What an element needs along one axis: size is the extent it wants, min the
// smallest it accepts. A cached Measure whose size is -1 is invalid.
struct Measure {
    int size = -1;
    int min = -1;
};

// The anchor modes by their skin names.
enum AnchorMode : int {
    MIN_SIDE = 0,          // at border_min, no larger than the room after it
    BOTH_SIDE = 1,         // stretched between both borders (the default)
    MAX_SIDE = 2,          // at border_max from the far edge
    RATIO = 3,             // a weighted share in box layouts, else as CENTER's size at bmin
    CENTER = 4,            // centred between the borders
    MIN_SIDE_NO_SIZE = 5,  // as MIN_SIDE, not limited by nor widening the parent
    MAX_SIDE_NO_SIZE = 6,  // as MAX_SIDE, not limited by nor widening the parent
};

// The border room a child takes along a box layout's axis.
int border_space(int mode, int border_min, int border_max);
// The parent extent that a child of this size needs.
int needed_extent(int mode, int border_min, int size, int border_max);
// The child's size from its measured size and the parent's extent.
int child_size(int mode, int border_min, int measured_size, int border_max, int parent_size);
// The child's offset from the parent's edge.
int child_position(int mode, int border_min, int size, int border_max, int parent_size);

// The mode named by the whole of [begin, end) (case-sensitive) into out;
// false, with out untouched, for any other text.
bool parse_anchor_mode(int& out, const wchar_t* begin, const wchar_t* end);
