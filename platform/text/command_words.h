#pragma once

#include <string>
#include <vector>

namespace platform {

// Splits a command line into its words: blanks (spaces and tabs) separate them,
// double quotes group blanks into a word and are dropped ("a b"c is the one word
// a bc; "" is one empty word). Nothing else is special: the words are handed to
// a program as they stand, never to a command interpreter.
std::vector<std::string> split_command(const std::string& text);
std::vector<std::wstring> split_command(const std::wstring& text);

}  // namespace platform
