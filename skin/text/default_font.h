#pragma once

#include "skin/text/font_handle.h"

// The framework's default font: what a text element takes when its skin
// names none. The application shell sets it when it starts (and may set it
// again); until then, and after reset_default_font, it is the empty font,
// which measures no width and draws nothing. GUI thread only.
const FontHandle& default_font();
void set_default_font(const FontHandle& font);
void reset_default_font();
