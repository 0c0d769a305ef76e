#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/element.h"
#include "skin/elements/old_text_element.h"
#include "skin/input/gesture_tracker.h"
#include "skin/render/geometry.h"
#include "skin/text/font_handle.h"
#include "skin/text/refreshable.h"

// One word of a text: its visible characters in one style, measured once when
// the text is parsed. At the start of a line (the text's start or after a
// line feed) the blanks that begin the line belong to the word's text, so they
// are drawn; blanks and line feeds after the word are only counted.
struct TextWord {
    FontHandle font;
    Color color;
    std::wstring text;
    int spaces_width = 0;  // spaces x space_width
    int space_width = 0;   // " " in font
    int spaces = 0;        // blanks after the text
    int newlines = 0;      // line feeds after the blanks
    int width = 0;
    // The font's line height; 0 for an empty text unless the word carries
    // blanks or line feeds, which take the height of " ".
    int height = 0;
    int descent = 0;
    // The right edge of each character of text from the word's start.
    std::vector<int> caret_x;
    // Source characters the word covers: text, blanks and line feeds.
    int char_count = 0;
};

using TextWords = std::list<TextWord>;

// A piece of a word placed on a line: the whole word, a piece of one too long
// for a line, or the ellipsis that stands for the cut start of a right-aligned
// text (offset -1).
struct TextRun {
    struct CaretXY {
        int x = 0;
        int y = 0;
        bool operator==(const CaretXY& o) const { return x == o.x && y == o.y; }
    };

    int word_index = 0;
    TextWords::iterator word;
    int offset = 0;  // index in the word's text of the first character
    // Length of text, plus the word's blanks and line feeds when has_spaces.
    int char_count = 0;
    bool has_spaces = false;
    std::wstring text;
    int width = 0;
    int height = 0;
    // One per character covered: the characters' right edges (y 0), then the
    // blanks, then the line feeds at x 0 and y = k x height.
    std::vector<CaretXY> caret_xy;
};

struct TextLine {
    int first_run = 0;
    int run_count = 0;
    int width = 0;  // the width used for alignment
    int height = 0;
    int descent = 0;  // the largest of its words
};

// The escapes that let a one-line language text hold what its file cannot:
// "\n" a line feed, "\t" a tab, "\\" a backslash. Any other backslash, and
// one that ends the text, stays as it is.
std::wstring expand_escapes(const std::wstring& text);

// What a skin node sets on a text element; load fills it from the skin's
// keys, tests and screens set it directly.
struct TextStyle {
    FontHandle font;
    Color color{0, 0, 0, 255};
    int halign = HALIGN_CENTER;
    int valign = VALIGN_CENTER;
    bool wrap = false;
    bool grow = false;
    bool grow_min = false;  // implies grow
};

// A block of text of mixed styles (font and colour per word), broken into
// measured words, laid out into lines (wrapped; one line aligned right with
// an ellipsis at its start; one line left, centred or justified), flowing
// around two optional icon children "#left" and "#right", scrollable by
// touch. The base of the edit element, hence the caret state that only an
// edit moves.
//
// The word list is the one source of the text's styles; the runs and lines
// are derived from it by relayout, refer to its words, and are rebuilt
// together whenever the width or the text changes. Icons are owned as
// children; their stored rectangles carry only their sizes, their places come
// from the text's own origin when drawn. GUI thread only.
class TextElement : public Element, public Refreshable {
  public:
    explicit TextElement(Element* parent);
    ~TextElement() override;

    // --- Element ----------------------------------------------------------
    // The base's keys, then the style ("font", the framework's default font
    // when missing; "color", black; "halign"/"valign", centred when missing
    // or not a name; "wrap", "grow", "grow_min"), the icons, and the
    // translated "text" with its escapes expanded, parsed after any words
    // already there. The caret goes to the start; layout waits for the first
    // arrange_x.
    void load(PropertiesImpl& props, const SkinNode* node) override;
    void set_text_of(const std::wstring& id, const std::wstring& text) override;
    void draw(RenderSurface& target, const Point& origin) override;
    void arrange_x() override;
    void arrange_y() override;
    void measure_x(Measure& out) override;
    void measure_y(Measure& out) override;
    void on_touch_move(const TouchEvent& e) override;
    bool on_touch(const TouchEvent& e) override;

    // Replaces the whole text, parsed in the element's own style; the same
    // text again does nothing unless append_text added to it since.
    virtual void set_text(const std::wstring& text);

    // Parses the text again in the element's own style (styles given by
    // append_text are lost) and lays it out.
    void refresh() override;

    // --- Text ---------------------------------------------------------------
    const std::wstring& text() const { return text_; }
    const Color& color() const { return style_.color; }
    const FontHandle& font() const { return style_.font; }
    const TextStyle& style() const { return style_; }
    // The style for the next parse; the words already parsed keep theirs.
    void set_style(const TextStyle& style);
    // Words in that style after the existing ones, laid out at once.
    void append_text(const std::wstring& text, const FontHandle& font, const Color& color);
    // Binds the children "#left" and "#right" as icons and clears their
    // listeners.
    void bind_icons();

    // --- Layout -------------------------------------------------------------
    // Rebuilds runs and lines; returns the content height.
    int relayout();
    // Room the icons take beside a line whose top is at y.
    int icon_margins(int y);
    // {current width, measured minimum height}; {0, 0} without the icon.
    Point left_icon_size();
    Point right_icon_size();
    // How far right of the element's left edge a one-line edit draws its text
    // before the sideways scroll: past the left icon, and for a centred line
    // that fits, by half the room it leaves. Taps are measured from there.
    int single_line_indent(int left_width);

    // --- Drawing ------------------------------------------------------------
    void draw_icons(RenderSurface& target, const Point& origin);
    // The lines to draw for the current scroll; pass all four as 0.
    void find_visible_lines(int& first, int& used, int& offset, int& count) const;
    // Appends the word's source characters; returns the length of its text.
    static int word_source_text(const TextWord& w, std::wstring& out);

    // --- State --------------------------------------------------------------
    const TextWords& words() const { return words_; }
    const std::vector<std::unique_ptr<TextRun>>& runs() const { return runs_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    Element* left_icon() const { return left_icon_; }
    Element* right_icon() const { return right_icon_; }
    int content_width() const { return content_width_; }
    int content_height() const { return content_height_; }
    double scroll_y() const { return scroll_y_; }
    int scroll_x() const { return scroll_x_; }

  protected:
    // Parses text into words inserted before `before`, numbered from
    // start_index; the caret goes to the last character added. Returns the
    // index after the last word added.
    int parse(const std::wstring& text, const FontHandle& font, const Color& color, int start_index,
              TextWords::iterator before);
    // An edit's one-line layout has laid out every word in avail pixels; the
    // edit keeps its caret visible through scroll_x here.
    virtual void on_single_line_laid_out(int avail) { (void)avail; }

    void set_scroll_x(int x) { scroll_x_ = x; }
    void set_scroll_y(double y) { scroll_y_ = y; }
    void set_content_width(int w) { content_width_ = w; }
    // The source text as an edit rebuilt it from its words; no parse.
    void set_source_text(const std::wstring& text) { text_ = text; }
    TextWords& edit_words() { return words_; }
    GestureTracker& gesture() { return gesture_; }
    // Forgets the runs and lines; the next placement lays the words out again.
    void clear_layout();

    // Caret state: moved only by an edit, drawn here.
    bool is_edit_ = false;
    int caret_word_index_ = 0;
    TextWords::iterator caret_word_;
    int caret_char_ = 0;  // index in the word's source characters; -1 before the first
    bool caret_wrapped_ = false;
    Color caret_color_{0, 0, 0, 255};
    Point caret_size_;
    bool caret_hidden_ = true;
    double caret_phase_ = 1.0;

  private:
    struct Parser;

    void reparse();
    // Width and caret table of text[from, from + n) of w, measured on its own.
    TextRun* add_run(TextWords::iterator w, int index, int offset, const std::wstring& text,
                     bool has_spaces);
    int layout_single_line(int y0);
    int layout_right_line(int y0);
    // The steps of the right-aligned line. The first word of the longest tail
    // of words that fits in avail, with the tail's width and the word's index.
    TextWords::iterator fitting_tail(int avail, int& fit, int& index);
    // Runs of the words from `from` to the end, the line's height and descent
    // grown to theirs.
    void add_whole_words(TextWords::iterator from, int index, int& height, int& descent);
    void add_ellipsis_run(TextWords::iterator w, int index, const Point& ellipsis);
    // The end of word c that fits in room, less at least its first character,
    // or only its blanks; true when characters of it were kept.
    bool add_word_tail(TextWords::iterator c, int index, int room, int& height, int& descent);
    // The width of the runs from first on, with their blanks.
    int runs_width(int first) const;
    int layout_wrapped(int y0);
    // The steps of the wrapped layout.
    struct WrapCursor;
    // The line of the runs from at.first, at.y moved below it.
    void end_line(WrapCursor& at, int line_width, int line_height);
    // A word wider than a whole line, split at character boundaries: the first
    // piece in room, what is left of this line, the others a line each. False
    // when not even one character fits on an empty line: the rest is dropped.
    bool split_long_word(WrapCursor& at, TextWords::iterator w, int index, int room);
    // The line feeds after a word: its line ends, and one empty line for each
    // further feed.
    void end_line_feeds(WrapCursor& at, int newlines);
    void draw_single_line(RenderSurface& target, const Point& origin, int left_width);
    void draw_lines(RenderSurface& target, const Point& origin, int left_height, int left_width);
    void fill_caret(RenderSurface& target, const Point& pos, const Point& size) const;

    GestureTracker gesture_;
    TextStyle style_;
    std::wstring text_;
    // append_text added words since the last full parse, so the text no
    // longer tells the words' styles.
    bool appended_ = false;
    Element* left_icon_ = nullptr;
    Element* right_icon_ = nullptr;
    TextWords words_;
    std::vector<std::unique_ptr<TextRun>> runs_;
    std::vector<TextLine> lines_;
    double scroll_y_ = 0.0;
    int content_width_ = 0;
    int content_height_ = 0;
    int scroll_x_ = 0;
};
