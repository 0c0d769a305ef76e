#include "skin/elements/anchor.h"

#include <algorithm>
#include <cwchar>

int border_space(int mode, int border_min, int border_max) {
    switch (mode) {
        case MIN_SIDE:
        case MIN_SIDE_NO_SIZE:
            return border_min;
        case BOTH_SIDE:
        case RATIO:
        case CENTER:
            return border_min + border_max;
        default:
            return border_max;
    }
}

int needed_extent(int mode, int border_min, int size, int border_max) {
    switch (mode) {
        case MIN_SIDE:
            return border_min + size;
        case BOTH_SIDE:
        case RATIO:
        case CENTER:
            return border_min + size + border_max;
        case MIN_SIDE_NO_SIZE:
        case MAX_SIDE_NO_SIZE:
            return 0;
        default:
            return size + border_max;
    }
}

int child_size(int mode, int border_min, int measured_size, int border_max, int parent_size) {
    switch (mode) {
        case MIN_SIDE:
            return std::max(std::min(measured_size, parent_size - border_min), 0);
        case BOTH_SIDE:
            return std::max(parent_size - border_min - border_max, 0);
        case MAX_SIDE:
            return std::max(std::min(measured_size, parent_size - border_max), 0);
        case MIN_SIDE_NO_SIZE:
        case MAX_SIDE_NO_SIZE:
            return std::max(measured_size, 0);
        default:
            return std::max(std::min(measured_size, parent_size - border_min - border_max), 0);
    }
}

int child_position(int mode, int border_min, int size, int border_max, int parent_size) {
    switch (mode) {
        case MAX_SIDE:
        case MAX_SIDE_NO_SIZE:
            return std::max(parent_size - size - border_max, 0);
        case CENTER:
            return border_min + std::max((parent_size - border_min - border_max) / 2 - size / 2, 0);
        default:
            return border_min;
    }
}

bool parse_anchor_mode(int& out, const wchar_t* begin, const wchar_t* end) {
    static const wchar_t* const names[] = {L"MIN_SIDE",        L"BOTH_SIDE", L"MAX_SIDE",
                                           L"RATIO",           L"CENTER",    L"MIN_SIDE_NO_SIZE",
                                           L"MAX_SIDE_NO_SIZE"};
    const size_t length = size_t(end - begin);
    for (int i = 0; i < 7; ++i) {
        if (std::wcslen(names[i]) == length && std::wmemcmp(names[i], begin, length) == 0) {
            out = i;
            return true;
        }
    }
    return false;
}
