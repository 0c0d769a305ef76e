#pragma once

#include <algorithm>
#include <cmath>

#include "core/base/types.h"

// Positions, lengths and rates travel as int32 while the readers reckon them in
// doubles and 64-bit counts; these narrow them without wrapping.

// The value in an int32, truncated toward zero; what lies outside goes to the
// nearer end, and what is not a number to 0.
inline s32 to_s32(double value) {
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 0x7FFFFFFF;
    if (value <= -2147483648.0)
        return s32(-0x7FFFFFFF - 1);
    return s32(std::trunc(value));
}

// The count in an int32; what lies above goes to the top.
inline s32 to_s32(u64 value) {
    return s32(std::min<u64>(value, 0x7FFFFFFF));
}

// A signed count (samples, bytes, bits a second) in an int32, from 0 to the
// top: what lies below goes to 0, what lies above to the top.
inline s32 count_to_s32(s64 value) {
    return s32(std::clamp<s64>(value, 0, 0x7FFFFFFF));
}
