#include "tests/support/signals.h"

#include <cmath>
#include <random>

namespace test {
namespace {

std::string le32(u32 v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(v >> (8 * i));
    return s;
}

}  // namespace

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

std::string wav_file(const std::vector<s16>& samples, u32 rate) {
    std::string data;
    data.reserve(samples.size() * 2);
    for (s16 s : samples) {
        data += char(u16(s) & 0xFF);
        data += char(u16(s) >> 8);
    }
    std::string fmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(rate) +
                      le32(rate * 2) + std::string("\x02\x00\x10\x00", 4);
    std::string body = "WAVE" + fmt + "data" + le32(u32(data.size())) + data;
    return "RIFF" + le32(u32(body.size())) + body;
}

}  // namespace test
