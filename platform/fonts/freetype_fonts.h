#pragma once

#include <memory>

#include "platform/fonts/font.h"

namespace platform {

// Fonts from FreeType, the face found by fontconfig ("Tahoma" matches the
// installed sans serif, DejaVu Sans on Debian; a face that is not installed
// falls back to "sans-serif"). A bold or italic request that the matched file
// lacks is made by emboldening or slanting the outlines. Glyphs are rendered
// with grey-scale smoothing once and kept in each font's cache.
class FreeTypeBackend : public FontBackend {
  public:
    FreeTypeBackend();
    ~FreeTypeBackend() override;

    // Sizes beyond this are made at this size, so that no skin can ask for
    // glyphs of gigabytes.
    static constexpr int max_em_pixels = 1024;

    std::unique_ptr<Font> create_font(const FontRequest& request) override;

    // The FreeType library, shared by the backend and every font it made.
    struct Library;

  private:
    std::shared_ptr<Library> library_;
};

}  // namespace platform
