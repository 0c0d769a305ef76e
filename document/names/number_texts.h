#pragma once

#include <string>

#include "core/base/types.h"

// The texts that the screens and the list show for numbers: decimal without
// grouping, no blanks between a number and its unit.

// At least two digits ("05"); three or more keep their last two ("123" gives
// "23"); a negative number of one digit stays as it is ("-5").
std::wstring two_digits(int n);

// A file size: "" for 0, "512B", "20K" (whole kilobytes, cut), "1.5M" (the
// first decimal of the megabytes, cut, not rounded). Taken unsigned, so files of
// 2 GiB and more print as megabytes too.
std::wstring size_text(u64 bytes);

// A duration: "1:02:05" below ten hours, "10 h" from ten hours on; negative
// and not-a-number durations count as 0, huge ones as the largest shown.
std::wstring duration_text(double seconds);
