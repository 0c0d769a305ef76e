#include "tests/support/signals.h"

#include <cmath>
#include <random>

namespace test {

std::vector<s16> speech_like(size_t count, s32 rate, unsigned seed) {
    const double pi = 3.14159265358979;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<s16> out(count, 0);
    size_t at = 0;
    while (at < count) {
        const size_t length = size_t(rate * (0.08 + 0.3 * uniform(random)));
        const double loud = 300 + 14000 * uniform(random);
        const double f1 = 120 + 200 * uniform(random), f2 = 700 + 1500 * uniform(random);
        for (size_t i = 0; i < length && at + i < count; ++i) {
            const double t = double(i) / rate;
            const double envelope = std::sin(pi * double(i) / double(length));
            const double v = loud * envelope *
                             (0.7 * std::sin(2 * pi * f1 * t) + 0.3 * std::sin(2 * pi * f2 * t));
            out[at + i] = s16(std::lround(v + 40 * (uniform(random) - 0.5)));
        }
        at += length + size_t(rate * 0.2 * uniform(random));
    }
    return out;
}

}  // namespace test
