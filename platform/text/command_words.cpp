#include "platform/text/command_words.h"

namespace platform {
namespace {

template <class Char>
std::vector<std::basic_string<Char>> split_words(const std::basic_string<Char>& text) {
    std::vector<std::basic_string<Char>> words;
    std::basic_string<Char> word;
    bool in_word = false, quoted = false;
    for (Char c : text) {
        if (c == Char('"')) {
            quoted = !quoted;
            in_word = true;
        } else if ((c == Char(' ') || c == Char('\t')) && !quoted) {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(word);
    return words;
}

}  // namespace

std::vector<std::string> split_command(const std::string& text) {
    return split_words(text);
}

std::vector<std::wstring> split_command(const std::wstring& text) {
    return split_words(text);
}

}  // namespace platform
