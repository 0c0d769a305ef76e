#include "screens/filtered_text.h"

#include "core/text/text.h"
#include "skin/text_element/text_element.h"

std::wstring KeypadDictionary::letters(wchar_t digit) const {
    return translate(std::wstring(1, digit));
}

void show_filtered_text(TextElement* element, const std::wstring& text, const std::wstring& filter,
                        const KeypadMap& keypad, const Color& highlight) {
    const int pos = filter.empty() ? -1 : t9_find(os::to_lower(text), filter, keypad);
    if (pos < 0) {
        element->set_text(text);
        return;
    }
    // t9_find only matches where the whole filter fits, so the highlighted
    // part never runs past the text.
    const size_t start = size_t(pos);
    const size_t length = filter.size();
    element->set_text(text.substr(0, start));
    element->append_text(text.substr(start, length), element->font(), highlight);
    element->append_text(text.substr(start + length), element->font(), element->color());
}
