#pragma once

// What the skin framework knows of the display: its size, the area the forms
// are laid out in, its orientation and its dots per inch. A value; the
// application measures it.
struct ScreenInfo {
    int width = 240;
    int height = 320;
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    } rect;
    // 0..3 for 0, 90, 180 and 270 degrees; 4 before the display is asked.
    int orientation = 4;
    int dpi = 96;

    // The same display: size, orientation and dots per inch.
    bool same_display(const ScreenInfo& o) const {
        return width == o.width && height == o.height && orientation == o.orientation &&
               dpi == o.dpi;
    }
};
