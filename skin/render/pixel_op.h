#pragma once

#include <algorithm>
#include <memory>

#include "core/base/types.h"
#include "skin/render/pixel_reference.h"

// A pixel operator combines one row of source pixels with one row of
// destination pixels. Drawing code cuts everything into rows and hands each
// row over in one of four shapes; the operator decides per pixel what the
// destination becomes (see PixelRule for the rules). Operators are called once
// per row, never per pixel. The trailing row arguments are for the caller's
// use and ignored by every operator here.
class PixelOp {
  public:
    virtual ~PixelOp() = default;
    // Pixel i of [dst, dst_end) from src[i]; at least one pixel.
    virtual void span_copy(u16* dst, u16* dst_end, const u16* src, int row) = 0;
    // Pixel i from src[(pos + i * step) >> 10]; at least one pixel.
    virtual void span_stretch(u16* dst, u16* dst_end, const u16* src, int pos, int step,
                              int row) = 0;
    // Pixel i of count from src[(start + i) >> shift].
    virtual void span_shift(u16* dst, const u16* src, int start, int count, int shift) = 0;
    // count pixels from src[j >> shift], j starting at start, growing by one
    // and going back to wrap_to when it reaches wrap_at.
    virtual void span_wrap(u16* dst, const u16* src, int start, int count, int shift, int wrap_to,
                           int wrap_at) = 0;
    virtual std::unique_ptr<PixelOp> clone() const = 0;
};

// The four row loops of an operator, around its per-pixel combine (CRTP, so
// that the combine is inlined into every loop).
template <typename Self>
class PixelOpLoops : public PixelOp {
  public:
    void span_copy(u16* dst, u16* dst_end, const u16* src, int) override {
        const long n = dst_end - dst;
        for (long i = 0; i < n; ++i) dst[i] = Self::combine(src[i], dst[i]);
    }
    void span_stretch(u16* dst, u16* dst_end, const u16* src, int pos, int step, int) override {
        const long n = dst_end - dst;
        for (long i = 0; i < n; ++i, pos += step) dst[i] = Self::combine(src[pos >> 10], dst[i]);
    }
    void span_shift(u16* dst, const u16* src, int start, int count, int shift) override {
        if (shift == 0) {
            for (int i = 0; i < count; ++i) dst[i] = Self::combine(src[start + i], dst[i]);
            return;
        }
        for (int i = 0; i < count; ++i) dst[i] = Self::combine(src[(start + i) >> shift], dst[i]);
    }
    void span_wrap(u16* dst, const u16* src, int start, int count, int shift, int wrap_to,
                   int wrap_at) override {
        if (wrap_at - wrap_to < 8) {
            // A narrow middle: wrap pixel by pixel.
            for (int i = 0, j = start; i < count; ++i) {
                dst[i] = Self::combine(src[j >> shift], dst[i]);
                if (++j == wrap_at)
                    j = wrap_to;
            }
            return;
        }
        // A wide one: each stretch up to the next wrap is one straight run.
        for (int j = start; count > 0; j = wrap_to) {
            const int run = std::min(count, wrap_at - j);
            if (run <= 0)
                return;
            PixelOpLoops::span_shift(dst, src, j, run, shift);
            dst += run;
            count -= run;
        }
    }
    std::unique_ptr<PixelOp> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// d = s.
class PixelOpCopy final : public PixelOpLoops<PixelOpCopy> {
  public:
    static u16 combine(u16 s, u16) { return s; }
};

// d = s unless s is the colour key.
class PixelOpKey final : public PixelOpLoops<PixelOpKey> {
  public:
    static u16 combine(u16 s, u16 d) { return s == colour_key ? d : s; }
};

// The key leaves d, a flagged source replaces it, any other source is added
// to a quarter, a half or three quarters of d (modulo 2^16).
class PixelOpBlend25 final : public PixelOpLoops<PixelOpBlend25> {
  public:
    static u16 combine(u16 s, u16 d) {
        const u16 mixed = u16(s + ((d & 0xE79F) >> 2));
        return s == colour_key ? d : (s & opaque_flag) ? s : mixed;
    }
};

class PixelOpBlend50 final : public PixelOpLoops<PixelOpBlend50> {
  public:
    static u16 combine(u16 s, u16 d) {
        const u16 mixed = u16(s + ((d & 0xF7DF) >> 1));
        return s == colour_key ? d : (s & opaque_flag) ? s : mixed;
    }
};

class PixelOpBlend75 final : public PixelOpLoops<PixelOpBlend75> {
  public:
    static u16 combine(u16 s, u16 d) {
        const u16 h = u16((d & 0xF7DF) >> 1);
        const u16 mixed = u16(s + h + ((h & 0xF7DF) >> 1));
        return s == colour_key ? d : (s & opaque_flag) ? s : mixed;
    }
};

// d = s only for a flagged source that is not the key.
class PixelOpOpaqueOnly final : public PixelOpLoops<PixelOpOpaqueOnly> {
  public:
    static u16 combine(u16 s, u16 d) { return (s != colour_key && (s & opaque_flag)) ? s : d; }
};

// d = s when it already is; otherwise s with the opaque flag set, so that
// text drawing can tell which pixels it changed.
class PixelOpMarkChanged final : public PixelOpLoops<PixelOpMarkChanged> {
  public:
    static u16 combine(u16 s, u16 d) { return d == s ? s : u16(s | opaque_flag); }
};

// Forwards every row to one of the five shared operators (not owned).
class PixelOpAlpha final : public PixelOp {
  public:
    explicit PixelOpAlpha(PixelOp* target) : target_(target) {}

    void span_copy(u16* dst, u16* dst_end, const u16* src, int row) override {
        target_->span_copy(dst, dst_end, src, row);
    }
    void span_stretch(u16* dst, u16* dst_end, const u16* src, int pos, int step, int row) override {
        target_->span_stretch(dst, dst_end, src, pos, step, row);
    }
    void span_shift(u16* dst, const u16* src, int start, int count, int shift) override {
        target_->span_shift(dst, src, start, count, shift);
    }
    void span_wrap(u16* dst, const u16* src, int start, int count, int shift, int wrap_to,
                   int wrap_at) override {
        target_->span_wrap(dst, src, start, count, shift, wrap_to, wrap_at);
    }
    std::unique_ptr<PixelOp> clone() const override {
        return std::make_unique<PixelOpAlpha>(target_);
    }

    PixelOp* target() const { return target_; }

  private:
    PixelOp* target_;
};

// The five shared operators, made on first use and living until the process
// ends: 0 key, 1 blend 25 %, 2 blend 50 %, 3 blend 75 %, 4 flagged pixels
// only. index must be 0..4.
PixelOp& shared_alpha_op(int index);

// The operator for an alpha on the 0..256 scale: index a / 64, 0 when
// negative, 4 above 4. So 0-63 is the keyed copy, 64-127 lets a quarter of the
// background through, 128-191 half, 192-255 three quarters, 256 and more shows
// only flagged pixels.
PixelOpAlpha make_alpha_op(int a);
