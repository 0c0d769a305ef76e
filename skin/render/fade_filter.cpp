#include "skin/render/fade_filter.h"

#include <cstdint>
#include <cstring>

namespace {

// One fade level on one word of pixels: W is u16 for one pixel, u32 for two,
// with every mask repeated in each half. No step carries or borrows out of a
// colour field, so the two halves of a word never disturb one another.
template <int L, typename W>
inline W fade_word(W p) {
    constexpr W rep = sizeof(W) == 4 ? 0x00010001u : 1u;
    const W q1 = W((p >> 1) & W(0x7BEFu * rep));
    const W q2 = W((p >> 2) & W(0x39E7u * rep));
    const W q3 = W((p >> 3) & W(0x18E3u * rep));
    const W q4 = W((p >> 4) & W(0x0861u * rep));
    const W one = W(0x0861u * rep);
    if constexpr (L == 0)
        return 0;
    else if constexpr (L == 1)
        return q4;
    else if constexpr (L == 2)
        return q3;
    else if constexpr (L == 3)
        return W(q2 - q4);
    else if constexpr (L == 4)
        return q2;
    else if constexpr (L == 5)
        return W(q2 + q4 + one);
    else if constexpr (L == 6)
        return W(q1 - q3);
    else if constexpr (L == 7)
        return W(q1 - q4);
    else if constexpr (L == 8)
        return q1;
    else if constexpr (L == 9)
        return W(q1 + q4 + one);
    else if constexpr (L == 10)
        return W(q1 + q3 + one);
    else if constexpr (L == 11)
        return W(q1 + q3 + q4 + one);
    else if constexpr (L == 12)
        return W(p - q2);
    else if constexpr (L == 13)
        return W(p - q2 + q4);
    else if constexpr (L == 14)
        return W(p - q3);
    else if constexpr (L == 15)
        return W(p - q4);
    else
        return p;
}

template <int L>
void fade_row(u16* begin, u16* end) {
    if constexpr (L == 16) {
        return;
    } else {
        if (reinterpret_cast<std::uintptr_t>(begin) & 2) {
            *begin = fade_word<L, u16>(*begin);
            ++begin;
        }
        if (begin < end && (reinterpret_cast<std::uintptr_t>(end) & 2)) {
            --end;
            *end = fade_word<L, u16>(*end);
        }
        for (; begin < end; begin += 2) {
            u32 two;
            std::memcpy(&two, begin, sizeof two);
            two = fade_word<L, u32>(two);
            std::memcpy(begin, &two, sizeof two);
        }
    }
}

constexpr FadeFilter::Row rows[17] = {
    fade_row<0>,  fade_row<1>,  fade_row<2>,  fade_row<3>,  fade_row<4>,  fade_row<5>,
    fade_row<6>,  fade_row<7>,  fade_row<8>,  fade_row<9>,  fade_row<10>, fade_row<11>,
    fade_row<12>, fade_row<13>, fade_row<14>, fade_row<15>, fade_row<16>,
};

}  // namespace

FadeFilter::FadeFilter(int level)
    : level_(level < 0    ? 0
             : level > 16 ? 16
                          : level),
      row_(rows[level_]) {}

FadeFilter make_fade_filter(int v) {
    // (v + 8) / 16 truncates toward zero; the constructor clamps the level.
    // In 64 bits, so that v near the top of int cannot overflow the sum.
    const long long level = (static_cast<long long>(v) + 8) / 16;
    return FadeFilter(level > 16 ? 16 : level < 0 ? 0 : static_cast<int>(level));
}
