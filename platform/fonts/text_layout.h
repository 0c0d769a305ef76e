#pragma once

#include <string>

#include "platform/fonts/font.h"

// Text in a box, as the system's text calls want it: one line or lines broken
// between words, aligned in the box, a line too wide for it cut short with
// "...". Works over any Font.
namespace platform {

enum class TextAlign { left, centre, right };
enum class TextVAlign { top, centre, bottom };

struct TextFormat {
    TextAlign align = TextAlign::left;
    // Only a single line is placed vertically; broken lines start at the top.
    TextVAlign valign = TextVAlign::top;
    // Lines break between words and at line ends; otherwise the text is one
    // line and line ends in it are 0 wide.
    bool word_break = false;
    // A line wider than the box (a single line, or a word alone on its line)
    // ends in "..." within the box.
    bool ellipsis = false;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// The text laid out in the box of box_width x box_height at (box_x, box_y) of
// target, drawn in colour. Only the pixels of target inside the box change,
// so target may be the visible part of a larger box placed partly outside it.
void draw_text(Font& font, const Pixels565& target, int box_x, int box_y, int box_width,
               int box_height, const std::wstring& text, const TextFormat& format,
               TextColour colour);

// The size the text takes without a box: its lines broken only at line ends,
// the widest of them, and their heights together (one line for an empty text,
// whose width is 0).
TextSize text_size(Font& font, const std::wstring& text);

}  // namespace platform
