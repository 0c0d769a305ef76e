#include "skin/render/pixel_op.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "skin/render/pixel_reference.h"

namespace {

// Seeded rows in which the colour key, flagged and unflagged pixels and
// equal source and destination pixels all occur often.
std::vector<u16> random_row(std::mt19937& rng, size_t n, const std::vector<u16>* like = nullptr) {
    std::vector<u16> row(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned pick = rng() % 8;
        if (pick == 0)
            row[i] = colour_key;
        else if (pick == 1 && like && i < like->size())
            row[i] = (*like)[i];
        else if (pick == 2)
            row[i] = u16(rng() | opaque_flag);
        else if (pick == 3)
            row[i] = u16(rng() & ~opaque_flag);
        else
            row[i] = u16(rng());
    }
    return row;
}

u64 fnv(const std::vector<u16>& pixels) {
    u64 h = 1469598103934665603ull;
    for (u16 p : pixels) {
        h = (h ^ (p & 0xFF)) * 1099511628211ull;
        h = (h ^ (p >> 8)) * 1099511628211ull;
    }
    return h;
}

// One span of one shape: where it starts in the destination, how long it is,
// and how it reads the source (the reference index of pixel i).
struct Span {
    int offset;
    int count;
    int pos, step;         // stretch
    int start, shift;      // shift and wrap
    int wrap_to, wrap_at;  // wrap
};

enum class Shape { copy, stretch, shift, wrap };

const char* shape_name(Shape s) {
    switch (s) {
        case Shape::copy:
            return "copy";
        case Shape::stretch:
            return "stretch";
        case Shape::shift:
            return "shift";
        case Shape::wrap:
            return "wrap";
    }
    return "?";
}

// The source index of pixel i, as the shape's definition reads it.
std::vector<int> source_indices(Shape shape, const Span& s) {
    std::vector<int> at;
    int j = s.start;
    for (int i = 0; i < s.count; ++i) {
        switch (shape) {
            case Shape::copy:
                at.push_back(i);
                break;
            case Shape::stretch:
                at.push_back((s.pos + i * s.step) >> 10);
                break;
            case Shape::shift:
                at.push_back((s.start + i) >> s.shift);
                break;
            case Shape::wrap:
                at.push_back(j >> s.shift);
                if (++j == s.wrap_at)
                    j = s.wrap_to;
                break;
        }
    }
    return at;
}

void run(PixelOp& op, Shape shape, const Span& s, std::vector<u16>& dst,
         const std::vector<u16>& src) {
    u16* d = dst.data() + s.offset;
    switch (shape) {
        case Shape::copy:
            op.span_copy(d, d + s.count, src.data(), 7);
            break;
        case Shape::stretch:
            op.span_stretch(d, d + s.count, src.data(), s.pos, s.step, 7);
            break;
        case Shape::shift:
            op.span_shift(d, src.data(), s.start, s.count, s.shift);
            break;
        case Shape::wrap:
            op.span_wrap(d, src.data(), s.start, s.count, s.shift, s.wrap_to, s.wrap_at);
            break;
    }
}

// Spans of every length from 1 to 40 and a few long ones, starting on every
// pixel of a 4-byte pair, so both ends fall aligned and unaligned.
std::vector<Span> spans(Shape shape, std::mt19937& rng) {
    std::vector<Span> out;
    std::vector<int> counts;
    for (int n = 1; n <= 40; ++n) counts.push_back(n);
    for (int n : {63, 64, 65, 200, 481}) counts.push_back(n);
    for (int n : counts)
        for (int offset = 0; offset < 4; ++offset) {
            Span s{offset, n, 0, 1024, 0, 0, 0, 0};
            s.shift = int(rng() % 2);
            if (shape == Shape::stretch) {
                s.pos = int(rng() % 4096);
                s.step = int(rng() % 3000) + 1;  // shrinks and grows
            } else if (shape == Shape::shift) {
                s.start = int(rng() % 9);
            } else if (shape == Shape::wrap) {
                // Narrow and wide middles, starting anywhere inside them.
                const int width = 1 + int(rng() % (rng() % 2 ? 5 : 40));
                s.wrap_to = int(rng() % 7);
                s.wrap_at = s.wrap_to + width;
                s.start = s.wrap_to + int(rng() % width);
            }
            out.push_back(s);
        }
    return out;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<PixelOp>()> make;
    PixelRule rule;
};

const std::vector<Kind>& kinds() {
    // clang-format off
    static const std::vector<Kind> all = {
        {"copy", [] { return std::make_unique<PixelOpCopy>(); }, PixelRule::copy},
        {"key", [] { return std::make_unique<PixelOpKey>(); }, PixelRule::key},
        {"blend25", [] { return std::make_unique<PixelOpBlend25>(); }, PixelRule::blend25},
        {"blend50", [] { return std::make_unique<PixelOpBlend50>(); }, PixelRule::blend50},
        {"blend75", [] { return std::make_unique<PixelOpBlend75>(); }, PixelRule::blend75},
        {"opaque only", [] { return std::make_unique<PixelOpOpaqueOnly>(); }, PixelRule::opaque_only},
        {"mark changed", [] { return std::make_unique<PixelOpMarkChanged>(); }, PixelRule::mark_changed},
        {"alpha 0", [] { return make_alpha_op(0).clone(); }, PixelRule::key},
        {"alpha 64", [] { return make_alpha_op(64).clone(); }, PixelRule::blend25},
        {"alpha 128", [] { return make_alpha_op(128).clone(); }, PixelRule::blend50},
        {"alpha 192", [] { return make_alpha_op(192).clone(); }, PixelRule::blend75},
        {"alpha 256", [] { return make_alpha_op(256).clone(); }, PixelRule::opaque_only},
    };
    // clang-format on
    return all;
}

// Every operator, and its clone, in every shape against the per-pixel rule:
// the rows around each span are guards that must keep their pixels.
TEST(PixelOp, EveryShapeMatchesThePerPixelRule) {
    for (const Kind& kind : kinds()) {
        for (Shape shape : {Shape::copy, Shape::stretch, Shape::shift, Shape::wrap}) {
            SCOPED_TRACE(std::string(kind.name) + " " + shape_name(shape));
            std::mt19937 rng(1234);
            std::unique_ptr<PixelOp> made = kind.make();
            std::unique_ptr<PixelOp> copy = made->clone();
            for (const Span& s : spans(shape, rng)) {
                const std::vector<int> at = source_indices(shape, s);
                int need = 1;
                for (int j : at) need = std::max(need, j + 1);
                const std::vector<u16> before = random_row(rng, size_t(s.offset + s.count + 8));
                std::vector<u16> src = random_row(rng, size_t(need), &before);
                std::vector<u16> expected = before;
                for (int i = 0; i < s.count; ++i)
                    expected[size_t(s.offset + i)] = reference_pixel(
                        kind.rule, src[size_t(at[size_t(i)])], before[size_t(s.offset + i)]);
                for (PixelOp* op : {made.get(), copy.get()}) {
                    std::vector<u16> dst = before;
                    run(*op, shape, s, dst, src);
                    ASSERT_EQ(fnv(dst), fnv(expected))
                        << "offset " << s.offset << " count " << s.count << " start " << s.start
                        << " shift " << s.shift;
                }
            }
        }
    }
}

struct PixelCase {
    const char* name;
    PixelRule rule;
    u16 s, d, result;
};

// The rules on the pixels that show what each means.
TEST(PixelRules, SourceMeetsDestination) {
    const PixelCase cases[] = {
        {"key over anything leaves it", PixelRule::key, 0xF81F, 0xABCD, 0xABCD},
        {"key copies any other", PixelRule::key, 0x1234, 0xABCD, 0x1234},
        {"plain copy copies even the key", PixelRule::copy, 0xF81F, 0xABCD, 0xF81F},
        {"half of white under black", PixelRule::blend50, 0x0000, 0xFFFF, 0x7BEF},
        {"flagged source is copied", PixelRule::blend50, 0x0020, 0xFFFF, 0x0020},
        {"key leaves the blend's destination", PixelRule::blend50, 0xF81F, 0xFFFF, 0xFFFF},
        {"quarter of white under black", PixelRule::blend25, 0x0000, 0xFFFF, 0x39E7},
        {"three quarters of white under black", PixelRule::blend75, 0x0000, 0xFFFF, 0xB5D6},
        {"blend adds without saturating", PixelRule::blend50, 0xF81E, 0xFFFF, 0x740D},
        {"opaque only copies a flagged pixel", PixelRule::opaque_only, 0x1234, 0, 0x1234},
        {"opaque only skips an unflagged one", PixelRule::opaque_only, 0x1200, 7, 7},
        {"opaque only skips the key", PixelRule::opaque_only, 0xF81F, 7, 7},
        {"mark changed keeps an equal pixel", PixelRule::mark_changed, 0x1234, 0x1234, 0x1234},
        {"mark changed on a set flag", PixelRule::mark_changed, 0x1234, 0x0000, 0x1234},
        {"mark changed sets the flag", PixelRule::mark_changed, 0x1200, 0x0000, 0x1220},
        {"mark changed copies the key", PixelRule::mark_changed, 0xF81F, 0x0000, 0xF83F},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(reference_pixel(c.rule, c.s, c.d), c.result) << c.name;
        // The same through an operator's row.
        std::unique_ptr<PixelOp> op;
        for (const Kind& k : kinds())
            if (k.rule == c.rule && !op)
                op = k.make();
        u16 d = c.d;
        op->span_copy(&d, &d + 1, &c.s, 0);
        EXPECT_EQ(d, c.result) << c.name;
    }
}

// Which source pixel each shape reads, told by a source whose pixel is its index.
TEST(PixelOp, ShapesReadTheirSourceIndices) {
    std::vector<u16> src(32);
    for (u16 i = 0; i < 32; ++i) src[i] = i;
    PixelOpCopy copy;
    std::vector<u16> dst(5, 0xFFFF);
    copy.span_wrap(dst.data(), src.data(), 5, 5, 0, 4, 6);
    EXPECT_EQ(dst, (std::vector<u16>{5, 4, 5, 4, 5}));
    dst.assign(4, 0xFFFF);
    copy.span_shift(dst.data(), src.data(), 0, 4, 1);
    EXPECT_EQ(dst, (std::vector<u16>{0, 0, 1, 1}));
    dst.assign(4, 0xFFFF);
    copy.span_stretch(dst.data(), dst.data() + 4, src.data(), 0, 2048, 0);
    EXPECT_EQ(dst, (std::vector<u16>{0, 2, 4, 6}));
    dst.assign(2, 0xFFFF);
    copy.span_shift(dst.data(), src.data(), 3, 0, 0);
    copy.span_wrap(dst.data(), src.data(), 3, 0, 0, 2, 4);
    EXPECT_EQ(dst, (std::vector<u16>{0xFFFF, 0xFFFF})) << "a count of 0 writes nothing";
}

TEST(MakeAlphaOp, IndexIsAOver64ClampedTo0To4) {
    // clang-format off
    const struct {
        int a, index;
    } cases[] = {{-1000, 0},
                 {-5, 0},
                 {-64, 0},
                 {0, 0},
                 {63, 0},
                 {64, 1},
                 {127, 1},
                 {128, 2},
                 {191, 2},
                 {192, 3},
                 {255, 3},
                 {256, 4},
                 {319, 4},
                 {1000, 4}};
    // clang-format on
    for (const auto& c : cases) {
        PixelOpAlpha op = make_alpha_op(c.a);
        EXPECT_EQ(op.target(), &shared_alpha_op(c.index)) << "a = " << c.a;
        std::unique_ptr<PixelOp> copy = op.clone();
        EXPECT_EQ(static_cast<PixelOpAlpha&>(*copy).target(), op.target()) << "a = " << c.a;
    }
    // The shared operators are the kinds their index names.
    EXPECT_NE(dynamic_cast<PixelOpKey*>(&shared_alpha_op(0)), nullptr);
    EXPECT_NE(dynamic_cast<PixelOpBlend25*>(&shared_alpha_op(1)), nullptr);
    EXPECT_NE(dynamic_cast<PixelOpBlend50*>(&shared_alpha_op(2)), nullptr);
    EXPECT_NE(dynamic_cast<PixelOpBlend75*>(&shared_alpha_op(3)), nullptr);
    EXPECT_NE(dynamic_cast<PixelOpOpaqueOnly*>(&shared_alpha_op(4)), nullptr);
}

}  // namespace
