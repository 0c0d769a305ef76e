#pragma once

#include <map>
#include <string>

// The keypad filter of the main list: the digits typed on the phone keypad
// match a word of an entry when each digit stands for the letter at its place.

// The letters that each keypad digit stands for. The language dictionary of
// "keyboard.txt" provides them; the list code takes them through this small
// interface so that it does not depend on the skin framework.
class KeypadMap {
  public:
    virtual ~KeypadMap() = default;
    // The letters of the digit; the digit itself when the map has none.
    virtual std::wstring letters(wchar_t digit) const = 0;
};

// A keypad map held in memory.
class KeypadLetters : public KeypadMap {
  public:
    KeypadLetters() = default;
    explicit KeypadLetters(std::map<wchar_t, std::wstring> letters)
        : letters_(std::move(letters)) {}
    std::wstring letters(wchar_t digit) const override;

  private:
    std::map<wchar_t, std::wstring> letters_;
};

// The text starts with letters of the digits, one digit per character, case
// included; false for an empty text or one shorter than the digits.
bool t9_match(const std::wstring& text, const std::wstring& digits, const KeypadMap& map);

// The first word start of the text from which t9_match holds: 0 for no digits,
// -1 when there are more digits than characters or no word matches. A word
// starts at a non-blank character at the beginning or behind a separator.
int t9_find(const std::wstring& text, const std::wstring& digits, const KeypadMap& map);
