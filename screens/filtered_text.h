#pragma once

#include <string>

#include "document/names/keypad_filter.h"
#include "skin/language/dictionary.h"
#include "skin/render/geometry.h"

class TextElement;

// The keypad's letters as a language table ("keyboard.txt": a digit, then the
// letters of its key). A digit the table lacks stands for itself, as the
// table's lookup falls back to the key.
class KeypadDictionary : public Dictionary, public KeypadMap {
  public:
    KeypadDictionary() = default;
    // A file that cannot be opened leaves the table empty.
    explicit KeypadDictionary(const std::wstring& path) : Dictionary(path) {}
    std::wstring letters(wchar_t digit) const override;
};

// Shows text in the element with the part that the typed keys match drawn in
// the highlight colour: as many characters as keys, from the first word start
// that matches (the match ignores case). No match, or no keys, shows the text
// plainly.
void show_filtered_text(TextElement* element, const std::wstring& text, const std::wstring& filter,
                        const KeypadMap& keypad, const Color& highlight);
