// A language text through the text element as a skin gives it: the escapes
// expanded, parsed into words, laid out in the style and width the first two
// bytes choose, and drawn. The words hold every character of the text once,
// in order, and the lines hold every run once, in order.

#include <string>

#include "platform/text/utf8.h"
#include "skin/elements/form.h"
#include "skin/render/render_surface.h"
#include "skin/text_element/text_element.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/support/fake_font.h"

namespace {

bool is_blank(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// The text as the words must give it back: a tab is four blanks, and on one
// line a line end is a blank.
std::wstring as_parsed(const std::wstring& text, bool wrap) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\t')
            out += L"    ";
        else if (!wrap && (c == L'\r' || c == L'\n'))
            out += L' ';
        else
            out += c;
    }
    return out;
}

// Whether the words give back the text: each character in its place, except
// that blanks after a word are only counted and come back as spaces.
bool words_hold(const std::wstring& source, const std::wstring& expected) {
    if (source.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] != expected[i] &&
            !(source[i] == L' ' && is_blank(expected[i]) && expected[i] != L'\n'))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // Characters 2 pixels wide ("W" 7), lines 4 high: the layout's arithmetic,
    // not the host's fonts.
    static test::FakeFontBackend fonts{[] {
        test::FakeFontSpec spec;
        spec.width = 2;
        spec.height = 4;
        spec.descent = 1;
        spec.widths[L'W'] = 7;
        return spec;
    }()};
    // The fonts keep a record of what they measured and drew: one input's at
    // a time, or the record of a whole run fills the memory.
    fonts.calls = test::FakeFontCalls();
    const int halign = data[0] & 3;
    const bool wrap = data[0] & 4;
    const int width = data[1] % 128;
    std::wstring text;
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    if (!platform::decode_utf8(bytes, &text))
        text.assign(bytes.begin(), bytes.end());  // read as Latin-1 instead
    text = expand_escapes(text);

    Form form;
    form.set_visible(true);
    auto* element = new TextElement(&form);
    TextStyle style;
    style.font = FontHandle(FontDesc(L"Sans", 12, 1));
    style.halign = halign;
    style.valign = VALIGN_TOP;
    style.wrap = wrap;
    element->set_style(style);
    element->set_text(text);
    element->set_x(0, width);
    element->set_y(0, 40);

    std::wstring source;
    for (const TextWord& w : element->words()) TextElement::word_source_text(w, source);
    fuzz::expect(words_hold(source, as_parsed(text, wrap)), "the words give back the text");

    // An empty line (of a run of line feeds) names the run before it.
    int next_run = 0;
    for (const TextLine& line : element->lines()) {
        fuzz::expect(line.run_count >= 0, "a line has no negative count of runs");
        fuzz::expect(line.run_count == 0 ? line.first_run >= 0 && line.first_run <= next_run
                                         : line.first_run == next_run,
                     "each line starts at the run after the last line's");
        next_run += line.run_count;
    }
    fuzz::expect(std::size_t(next_run) == element->runs().size(), "the lines hold every run");
    for (const auto& run : element->runs()) {
        fuzz::expect(std::size_t(run->char_count) == run->caret_xy.size(),
                     "a run has a caret place for each character");
        // A piece of a word is the word's text from the run's offset (the
        // ellipsis, offset -1, stands for what was cut), and a piece that
        // carries the word's blanks ends where its text ends.
        fuzz::expect(run->offset < 0 || !run->has_spaces ||
                         std::size_t(run->offset) + run->text.size() == run->word->text.size(),
                     "a run with the word's blanks ends with the word's text");
        fuzz::expect(run->offset < 0 || (std::size_t(run->offset) <= run->word->text.size() &&
                                         run->word->text.compare(std::size_t(run->offset),
                                                                 run->text.size(), run->text) == 0),
                     "a run's text is its word's from the run's offset");
    }

    RenderSurface target;
    target.recreate({width + 8, 48});
    element->draw(target, {4, 4});
    return 0;
}
