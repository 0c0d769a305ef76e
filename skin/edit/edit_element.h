#pragma once

#include <string>

#include "skin/elements/element_listeners.h"
#include "skin/render/geometry.h"
#include "skin/text_element/text_element.h"

// A text element the user types into. It takes the focus from the
// application (EditHost), blinks its caret, moves the caret with the arrow
// keys and by touch, inserts typed characters and deletes with Backspace by
// parsing again only the words around the caret, keeps the caret in view,
// and tells its EditListener about every change of the text.
//
// The caret names a word and the index, among that word's source characters
// (text, blanks, line feeds), of the character it stands after; -1 only
// before the first character of the whole text. The end of a word and the
// start of the next are one place, always stored as the former.
//
// In native mode the typing goes to the application's native edit box over
// the element instead, and the application hands the box's text back through
// set_text after every change.
//
// An edit registers with its form as an input element while it lives. A
// dying or hidden edit gives the focus back, so the host never keeps a
// pointer to an edit that is gone (a skin or language reload deletes the
// screens' trees). GUI thread only.
class EditElement : public TextElement {
  public:
    explicit EditElement(Element* parent);
    ~EditElement() override;

    // Told after every change of the text; not owned.
    EditListener* edit_listener() const { return edit_listener_; }
    void set_edit_listener(EditListener* l) { edit_listener_ = l; }
    // The native edit box's background while this edit types through it.
    const Color& background_color() const { return background_color_; }
    void set_background_color(const Color& c) { background_color_ = c; }
    // Set by the owner before the text and take_focus.
    bool is_native() const { return native_; }
    void set_native(bool native) { native_ = native; }

    // The text element's set_text, then the listener (also for the same text).
    void set_text(const std::wstring& text) override;
    // Native mode only: the box's selection, as the select message.
    void set_selection(int start, int end);
    // Comes to the front of the form's input, takes the focus from the host
    // and puts the caret at the end. Nothing when it has the focus already.
    void take_focus();
    bool has_focus() const;

    // --- Element ------------------------------------------------------------
    // The text element's keys, then "background_color".
    void load(PropertiesImpl& props, const SkinNode* node) override;
    void on_visible_changed(bool effective) override;
    void update(double dt) override;
    void arrange_y() override;
    bool on_touch(const TouchEvent& e) override;
    bool on_key(const KeyEvent& e) override;
    bool on_char(const std::wstring& text) override;

    // --- Caret (the operations the keys, touch and typing use) ------------
    int caret_word_index() const { return caret_word_index_; }
    int caret_char() const { return caret_char_; }
    bool caret_wrapped() const { return caret_wrapped_; }
    double caret_phase() const { return caret_phase_; }
    const Point& caret_size() const { return caret_size_; }
    void caret_to_end();
    void caret_left();
    void caret_right();
    void caret_up();
    void caret_down();
    // The caret's line and its x from the element's left edge.
    void find_caret(int& line, int& x) const;
    void place_caret_in_line(int line, int x);
    // A touch at (px, py) in surface coordinates on the focused edit.
    void place_caret_at(int px, int py);
    // Horizontal scroll of a one-line edit after Left or Right.
    void keep_caret_visible();
    // Vertical scroll so that the caret's line shows.
    void scroll_to_caret();
    void insert_text(const std::wstring& text);
    void delete_before_caret();

  protected:
    void on_single_line_laid_out(int avail) override;
    void set_caret(TextWords::iterator w, int index, int character);

  private:
    // One line aligned left or centred: the edit scrolls sideways.
    bool scrolls_sideways() const;
    // The caret's x in a one-line text, from the start of the first word.
    int caret_line_x() const;
    // Places the caret among runs [first, first + count) by x from their
    // left; false when x lies right of every run and must_hit is set.
    bool place_among_runs(int first, int count, int x, bool must_hit);
    // Measures w again in its own font, after its style changed.
    static void remeasure(TextWord& w);
    // The words between the caret word and the next (when joined) parsed
    // again from S; returns the number of new words and leaves first_new at
    // the first of them.
    int replace_caret_words(const std::wstring& s, bool joined, TextWords::iterator& first_new);
    // The index of the line's source run: its last run, or for a line
    // without runs the run whose line feeds made it.
    int source_run(int line) const;
    void rebuild_text();
    void text_changed();
    void notify();

    EditListener* edit_listener_ = nullptr;
    Color background_color_{0, 0, 0, 255};
    bool native_ = false;
};
