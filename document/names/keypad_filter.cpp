#include "document/names/keypad_filter.h"

namespace {

bool is_word_separator(wchar_t c) {
    static const std::wstring separators =
        std::wstring(L" /:-.,;!?#*_=\\|(){}[]<>~") + L"`" + L"@$%^&" + L"\"'";
    return separators.find(c) != std::wstring::npos;
}

}  // namespace

std::wstring KeypadLetters::letters(wchar_t digit) const {
    auto found = letters_.find(digit);
    return found == letters_.end() ? std::wstring(1, digit) : found->second;
}

bool t9_match(const std::wstring& text, const std::wstring& digits, const KeypadMap& map) {
    if (text.empty() || text.size() < digits.size())
        return false;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (map.letters(digits[i]).find(text[i]) == std::wstring::npos)
            return false;
    }
    return true;
}

int t9_find(const std::wstring& text, const std::wstring& digits, const KeypadMap& map) {
    if (digits.empty())
        return 0;
    if (digits.size() > text.size())
        return -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool starts_word = text[i] != L' ' && (i == 0 || is_word_separator(text[i - 1]));
        if (starts_word && t9_match(text.substr(i), digits, map))
            return int(i);
    }
    return -1;
}
