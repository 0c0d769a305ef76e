#include "skin/text/default_font.h"

namespace {

FontHandle& slot() {
    static FontHandle font;
    return font;
}

}  // namespace

const FontHandle& default_font() {
    return slot();
}

void set_default_font(const FontHandle& font) {
    slot() = font;
}

void reset_default_font() {
    slot() = FontHandle();
}
