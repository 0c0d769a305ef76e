#include "document/names/keypad_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const KeypadLetters& keypad() {
    static const KeypadLetters map({{L'2', L"abc"},
                                    {L'3', L"def"},
                                    {L'4', L"ghi"},
                                    {L'5', L"jkl"},
                                    {L'6', L"mno"},
                                    {L'7', L"pqrs"},
                                    {L'8', L"tuv"},
                                    {L'9', L"wxyz"}});
    return map;
}

struct FindCase {
    std::wstring text, digits;
    int position;
};

TEST(KeypadFilter, FindsTheFirstMatchingWord) {
    const std::vector<FindCase> cases = {
        {L"john smith", L"76", 5},
        {L"john smith", L"5", 0},
        {L"john smith", L"", 0},
        {L"john smith", L"56468764840", -1},  // more digits than characters
        {L"john smith", L"8", -1},
        {L"", L"", 0},
        {L"", L"5", -1},
        // A digit that the map lacks matches only itself.
        {L"the 1st", L"1", 4},
        // Matching runs across a separator into the next word.
        {L"jo-hn", L"56", 0},
        {L"a-jo", L"56", 2},
        {L"record(john)", L"5646", 7},
        // A separator behind a separator starts a word itself; a blank never does.
        {L"a--b", L"-2", 2},
        {L"a  b", L" 2", -1},
        // Case counts.
        {L"John", L"5", -1},
        // A word start whose rest is shorter than the digits does not match.
        {L"abc de", L"33", 4},
        {L"abc d", L"33", -1},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(t9_find(c.text, c.digits, keypad()), c.position)
            << std::string(c.text.begin(), c.text.end()) << " / "
            << std::string(c.digits.begin(), c.digits.end());
    }
}

TEST(KeypadFilter, MatchNeedsEveryDigitAtItsPlace) {
    EXPECT_TRUE(t9_match(L"smith", L"76484", keypad()));
    EXPECT_FALSE(t9_match(L"smith", L"76485", keypad()));
    EXPECT_FALSE(t9_match(L"", L"", keypad()));
    EXPECT_TRUE(t9_match(L"s", L"", keypad()));
    EXPECT_FALSE(t9_match(L"sm", L"764", keypad()));
}

}  // namespace
