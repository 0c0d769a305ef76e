#include "platform/contacts/phone_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

TEST(PhoneMatch, NumbersMatchAsAPhoneMatchesThem) {
    struct Case {
        std::wstring a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        // International with "+" or "00", and the national form with its trunk 0.
        {L"+49 171 1234567", L"0049 171 1234567", true},
        {L"+49 171 1234567", L"0171 1234567", true},
        {L"0049 171 1234567", L"0171/123 45 67", true},
        {L"+44 20 7946 0000", L"020 7946 0000", true},
        {L"tel:+44-20-7946-0000", L"02079460000", true},
        {L"+1 (555) 123-4567", L"555 123 4567", true},
        {L"+39 06 1234 5678", L"06 1234 5678", true},  // Italy keeps its 0
        // The local number alone still names the subscriber.
        {L"+49 171 1234567", L"1234567", true},
        // One digit off, one digit missing or another country's number never match.
        {L"+49 171 1234567", L"0171 1234568", false},
        {L"+49 171 1234567", L"0171 123456", false},
        {L"+49 171 1234567", L"+44 171 1234567", false},
        {L"+49 171 1234567", L"0049 172 1234567", false},
        {L"+44 20 7946 0000", L"020 7946 0001", false},
        // Short numbers match only whole.
        {L"112", L"112", true},
        {L"112", L"+49 112", false},
        {L"112", L"0112", false},
        {L"110", L"112", false},
        {L"22 33", L"2233", true},
        {L"123456", L"0123456", false},
        {L"+49 30 111", L"+4930111", true},
        {L"+49 30 111", L"030 111", false},
        // No digits are no number.
        {L"", L"", false},
        {L"private", L"private", false},
        {L"+", L"00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.a) + " / " + narrow(c.b));
        EXPECT_EQ(platform::same_phone_number(c.a, c.b), c.same);
        EXPECT_EQ(platform::same_phone_number(c.b, c.a), c.same);
    }
}

TEST(PhoneMatch, ALongerAgreementIsACloserMatch) {
    const std::wstring call = L"+49 171 1234567";
    EXPECT_GT(platform::phone_match(call, L"0171 1234567"),
              platform::phone_match(call, L"1234567"));
    EXPECT_GT(platform::phone_match(call, L"+49 171 1234567"),
              platform::phone_match(call, L"0171 1234567"));
    EXPECT_GT(platform::phone_match(L"1234567", L"1234567"),
              platform::phone_match(L"1234567", call));
    EXPECT_EQ(platform::phone_match(call, L"0171 1234568"), 0u);
}

}  // namespace
