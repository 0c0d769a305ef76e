#include <atomic>

#include "platform/fonts/font.h"
#include "platform/fonts/freetype_fonts.h"

namespace platform {
namespace {

std::atomic<FontBackend*> installed{nullptr};

}  // namespace

FontBackend& font_backend() {
    if (FontBackend* backend = installed.load())
        return *backend;
    static FreeTypeBackend freetype;
    return freetype;
}

void install_font_backend(FontBackend* backend) {
    installed.store(backend);
}

}  // namespace platform
