#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/font.h"

namespace test {

// A font of fixed widths for tests of text and its elements: every character
// is `width` pixels wide (or its own width in `widths`), control characters
// are 0 wide; a character draws as a solid block of the text colour over its
// advance but the last column, from the top of the line (baseline - height +
// descent) to just above the baseline; blanks draw nothing. Exact pixels, no
// smoothing, no host fonts.
struct FakeFontSpec {
    int width = 6;
    int height = 10;
    int descent = 2;
    std::map<wchar_t, int> widths;
};

// What the fonts of a FakeFontBackend were asked.
struct FakeFontCalls {
    std::vector<platform::FontRequest> requests;
    // advances calls and the characters they asked for, in order.
    int advance_calls = 0;
    std::wstring measured;
    // The lines drawn, with the pen and the baseline of each.
    struct Line {
        std::wstring text;
        int x;
        int baseline;
    };
    std::vector<Line> drawn;
};

class FakeFont : public platform::Font {
  public:
    FakeFont(const FakeFontSpec& spec, FakeFontCalls* calls) : spec_(spec), calls_(calls) {}

    platform::FontMetrics metrics() const override { return {spec_.height, spec_.descent}; }
    void advances(const wchar_t* text, std::size_t n, int* out) override;
    void draw_line(const platform::Pixels565& target, int x, int baseline, const wchar_t* text,
                   std::size_t n, platform::TextColour colour) override;
    std::wstring description() const override { return L"fake"; }

    int width_of(wchar_t c) const;

  private:
    FakeFontSpec spec_;
    FakeFontCalls* calls_;
};

// Installs itself as the process's font backend for its lifetime; every font
// it makes has spec and reports to calls. With fail set it makes none.
class FakeFontBackend : public platform::FontBackend {
  public:
    explicit FakeFontBackend(FakeFontSpec spec = FakeFontSpec());
    ~FakeFontBackend() override;
    FakeFontBackend(const FakeFontBackend&) = delete;
    FakeFontBackend& operator=(const FakeFontBackend&) = delete;

    std::unique_ptr<platform::Font> create_font(const platform::FontRequest& request) override;

    FakeFontSpec spec;
    FakeFontCalls calls;
    bool fail = false;
};

}  // namespace test
