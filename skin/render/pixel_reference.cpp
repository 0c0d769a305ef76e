#include "skin/render/pixel_reference.h"

u16 reference_pixel(PixelRule rule, u16 s, u16 d) {
    switch (rule) {
        case PixelRule::copy:
            return s;
        case PixelRule::key:
            if (s == colour_key)
                return d;
            return s;
        case PixelRule::blend25:
        case PixelRule::blend50:
        case PixelRule::blend75: {
            if (s == colour_key)
                return d;
            if (s & opaque_flag)
                return s;
            int add = 0;
            if (rule == PixelRule::blend25) {
                add = (d & 0xE79F) >> 2;
            } else if (rule == PixelRule::blend50) {
                add = (d & 0xF7DF) >> 1;
            } else {
                int h = (d & 0xF7DF) >> 1;
                add = h + ((h & 0xF7DF) >> 1);
            }
            return static_cast<u16>(s + add);
        }
        case PixelRule::opaque_only:
            if (s != colour_key && (s & opaque_flag))
                return s;
            return d;
        case PixelRule::mark_changed:
            if (d == s)
                return d;
            return static_cast<u16>(s | opaque_flag);
    }
    return d;
}

u16 reference_fade(int level, u16 p) {
    const int q1 = (p >> 1) & 0x7BEF;
    const int q2 = (p >> 2) & 0x39E7;
    const int q3 = (p >> 3) & 0x18E3;
    const int q4 = (p >> 4) & 0x0861;
    int r = p;
    switch (level) {
        case 0:
            r = 0;
            break;
        case 1:
            r = q4;
            break;
        case 2:
            r = q3;
            break;
        case 3:
            r = q2 - q4;
            break;
        case 4:
            r = q2;
            break;
        case 5:
            r = q2 + q4 + 0x0861;
            break;
        case 6:
            r = q1 - q3;
            break;
        case 7:
            r = q1 - q4;
            break;
        case 8:
            r = q1;
            break;
        case 9:
            r = q1 + q4 + 0x0861;
            break;
        case 10:
            r = q1 + q3 + 0x0861;
            break;
        case 11:
            r = q1 + q3 + q4 + 0x0861;
            break;
        case 12:
            r = p - q2;
            break;
        case 13:
            r = p - q2 + q4;
            break;
        case 14:
            r = p - q3;
            break;
        case 15:
            r = p - q4;
            break;
        default:
            r = p;
            break;
    }
    return static_cast<u16>(r);
}
