#include "platform/fonts/freetype_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/utf8.h"

namespace platform {

// One FreeType library for the backend and every font it made; the last of
// them frees it, so a font may outlive the backend.
struct FreeTypeBackend::Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0)
            ft = nullptr;
    }
    ~Library() {
        if (ft)
            FT_Done_FreeType(ft);
    }
};

namespace {

// Whole pixels of a 26.6 value, rounded.
int round_26_6(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

// Each font's glyph cache is emptied when it holds more coverage than this.
constexpr size_t kCacheBytes = 4u << 20;

struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows x width, 0..255
};

// What fontconfig matched a request to.
struct Match {
    std::string file;
    int index = 0;
    std::wstring family;
    bool embolden = false;
    bool slant = false;
};

bool match_face(const std::wstring& face, const FontRequest& r, Match* out) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    const std::string family = to_utf8(face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, r.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, r.em_pixels);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcBool embolden = FcFalse;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        out->file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out->index = index;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            out->family = from_utf8(reinterpret_cast<const char*>(name));
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        out->embolden = r.bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
        out->slant = r.italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}

class FreeTypeFont : public Font {
  public:
    FreeTypeFont(std::shared_ptr<FreeTypeBackend::Library> library, FT_Face face,
                 const Match& match, const FontRequest& r)
        : library_(std::move(library)),
          face_(face),
          embolden_(match.embolden),
          underline_(r.underline) {
        description_ = match.family + L" (" + from_utf8(match.file) + L")";
        if (match.slant) {
            FT_Matrix shear;
            shear.xx = 0x10000;
            shear.xy = 0x3800;  // about 12 degrees, as an oblique face leans
            shear.yx = 0;
            shear.yy = 0x10000;
            FT_Set_Transform(face_, &shear, nullptr);
        }
        read_metrics();
    }
    ~FreeTypeFont() override { FT_Done_Face(face_); }

    FontMetrics metrics() const override { return metrics_; }

    void advances(const wchar_t* text, std::size_t n, int* out) override {
        for (std::size_t i = 0; i < n; ++i) out[i] = glyph(text[i]).advance;
    }

    void draw_line(const Pixels565& target, int x, int baseline, const wchar_t* text, std::size_t n,
                   TextColour colour) override {
        const std::uint16_t pixel = rgb565(colour);
        long long pen = x;
        for (std::size_t i = 0; i < n; ++i) {
            const Glyph& g = glyph(text[i]);
            blit(target, g, pen + g.left, static_cast<long long>(baseline) - g.top, pixel);
            pen += g.advance;
        }
        if (underline_ && n > 0) {
            const long long top = static_cast<long long>(baseline) + underline_offset_;
            fill(target, x, top, pen, top + underline_thickness_, pixel);
        }
    }

    std::wstring description() const override { return description_; }

  private:
    void read_metrics() {
        const FT_Size_Metrics& sm = face_->size->metrics;
        int ascent = round_26_6(sm.ascender);
        int descent = round_26_6(-sm.descender);
        // The cell that Windows gives a TrueType face: its OS/2 "win" extents.
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = round_26_6(FT_MulFix(os2->usWinAscent, sm.y_scale));
            descent = round_26_6(FT_MulFix(os2->usWinDescent, sm.y_scale));
        }
        metrics_.height = std::max(1, ascent + descent);
        metrics_.descent = std::max(0, descent);
        if (FT_IS_SCALABLE(face_)) {
            underline_offset_ = round_26_6(-FT_MulFix(face_->underline_position, sm.y_scale));
            underline_thickness_ =
                std::max(1, round_26_6(FT_MulFix(face_->underline_thickness, sm.y_scale)));
        }
        underline_offset_ = std::clamp(underline_offset_, 1, std::max(1, metrics_.descent));
        underline_thickness_ = std::clamp(underline_thickness_, 1, std::max(1, metrics_.descent));
    }

    const Glyph& glyph(wchar_t c) {
        auto found = cache_.find(c);
        if (found != cache_.end())
            return found->second;
        if (cache_bytes_ > kCacheBytes) {
            cache_.clear();
            cache_bytes_ = 0;
        }
        Glyph& g = cache_[c];
        if (static_cast<std::uint32_t>(c) >= 0x20)
            render(static_cast<FT_ULong>(c), g);
        cache_bytes_ += sizeof(Glyph) + g.coverage.size();
        return g;
    }

    void render(FT_ULong code, Glyph& g) {
        if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
            return;
        FT_GlyphSlot slot = face_->glyph;
        FT_Pos advance = slot->advance.x;
        // The advance before rounding to whole pixels, in 26.6.
        FT_Pos exact = slot->linearHoriAdvance >> 10;
        const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
        if (embolden_ && outline) {
            const FT_Pos strength = std::max<FT_Pos>(
                32, FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24);
            FT_Outline_Embolden(&slot->outline, strength);
            advance += strength;
            exact += strength;
        }
        g.advance = std::max(0, round_26_6(advance));
        // Widths are whole pixels; what rounding adds to or takes from a glyph's
        // cell is shared by its two sides, so that the ink of a text keeps its
        // place within the advances that measuring reports (and centred text
        // has centred ink).
        if (outline && exact > 0)
            FT_Outline_Translate(&slot->outline, (static_cast<FT_Pos>(g.advance) * 64 - exact) / 2,
                                 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO)
            return;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
        const int grays = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        for (int y = 0; y < g.rows; ++y) {
            const unsigned char* src =
                bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                              : bm.buffer + static_cast<ptrdiff_t>(g.rows - 1 - y) * -bm.pitch;
            std::uint8_t* dst = &g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width)];
            for (int x = 0; x < g.width; ++x) {
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else
                    dst[x] = static_cast<std::uint8_t>(src[x] * 255 / grays);
            }
        }
    }

    static void blit(const Pixels565& t, const Glyph& g, long long left, long long top,
                     std::uint16_t pixel) {
        const long long x0 = std::max(0LL, left), x1 = std::min<long long>(t.width, left + g.width);
        const long long y0 = std::max(0LL, top), y1 = std::min<long long>(t.height, top + g.rows);
        for (long long y = y0; y < y1; ++y) {
            std::uint16_t* row = t.row(static_cast<int>(y));
            const std::uint8_t* cov = &g.coverage[static_cast<size_t>((y - top) * g.width)];
            for (long long x = x0; x < x1; ++x) {
                const unsigned a = cov[x - left];
                if (a)
                    row[x] = blend_coverage(row[x], pixel, a);
            }
        }
    }

    static void fill(const Pixels565& t, long long left, long long top, long long right,
                     long long bottom, std::uint16_t pixel) {
        const long long x0 = std::max(0LL, left), x1 = std::min<long long>(t.width, right);
        const long long y0 = std::max(0LL, top), y1 = std::min<long long>(t.height, bottom);
        for (long long y = y0; y < y1; ++y) {
            std::uint16_t* row = t.row(static_cast<int>(y));
            for (long long x = x0; x < x1; ++x) row[x] = pixel;
        }
    }

    std::shared_ptr<FreeTypeBackend::Library> library_;
    FT_Face face_;
    bool embolden_;
    bool underline_;
    int underline_offset_ = 1;
    int underline_thickness_ = 1;
    FontMetrics metrics_;
    std::wstring description_;
    std::unordered_map<wchar_t, Glyph> cache_;
    size_t cache_bytes_ = 0;
};

}  // namespace

FreeTypeBackend::FreeTypeBackend() : library_(std::make_shared<Library>()) {
    FcInit();
}

// Fontconfig keeps its configuration and caches until told to let go; the
// fonts made keep only FreeType faces, so they may outlive this.
FreeTypeBackend::~FreeTypeBackend() {
    FcFini();
}

std::unique_ptr<Font> FreeTypeBackend::create_font(const FontRequest& request) {
    if (!library_->ft)
        return nullptr;
    FontRequest r = request;
    r.em_pixels = std::clamp(r.em_pixels, 1, max_em_pixels);
    for (const std::wstring& face : {r.face, std::wstring(L"sans-serif")}) {
        Match match;
        if (!match_face(face, r, &match))
            continue;
        FT_Face ft_face = nullptr;
        if (FT_New_Face(library_->ft, match.file.c_str(), match.index, &ft_face) != 0)
            continue;
        if (FT_Set_Pixel_Sizes(ft_face, 0, static_cast<FT_UInt>(r.em_pixels)) != 0 &&
            (ft_face->num_fixed_sizes < 1 || FT_Select_Size(ft_face, 0) != 0)) {
            FT_Done_Face(ft_face);
            continue;
        }
        return std::make_unique<FreeTypeFont>(library_, ft_face, match, r);
    }
    return nullptr;
}

}  // namespace platform
