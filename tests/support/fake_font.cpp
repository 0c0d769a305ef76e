#include "tests/support/fake_font.h"

#include <algorithm>

namespace test {

int FakeFont::width_of(wchar_t c) const {
    if (static_cast<unsigned>(c) < 0x20)
        return 0;
    auto found = spec_.widths.find(c);
    return found == spec_.widths.end() ? spec_.width : found->second;
}

void FakeFont::advances(const wchar_t* text, std::size_t n, int* out) {
    if (calls_) {
        ++calls_->advance_calls;
        calls_->measured.append(text, n);
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = width_of(text[i]);
}

void FakeFont::draw_line(const platform::Pixels565& target, int x, int baseline,
                         const wchar_t* text, std::size_t n, platform::TextColour colour) {
    if (calls_)
        calls_->drawn.push_back({std::wstring(text, n), x, baseline});
    const std::uint16_t pixel = platform::rgb565(colour);
    const int top = std::max(0, baseline - spec_.height + spec_.descent);
    const int bottom = std::min(target.height, baseline);
    for (std::size_t i = 0; i < n; ++i) {
        const int w = width_of(text[i]);
        if (text[i] != L' ' && w > 1) {
            const int left = std::max(0, x), right = std::min(target.width, x + w - 1);
            for (int y = top; y < bottom; ++y)
                for (int px = left; px < right; ++px) target.row(y)[px] = pixel;
        }
        x += w;
    }
}

FakeFontBackend::FakeFontBackend(FakeFontSpec spec) : spec(std::move(spec)) {
    platform::install_font_backend(this);
}

FakeFontBackend::~FakeFontBackend() {
    platform::install_font_backend(nullptr);
}

std::unique_ptr<platform::Font> FakeFontBackend::create_font(const platform::FontRequest& request) {
    calls.requests.push_back(request);
    if (fail)
        return nullptr;
    return std::make_unique<FakeFont>(spec, &calls);
}

}  // namespace test
