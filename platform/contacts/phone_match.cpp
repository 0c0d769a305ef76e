#include "platform/contacts/phone_match.h"

#include <algorithm>

#include "platform/contacts/vcard.h"

namespace platform {
namespace {

// The digits after the international prefix or the trunk "0".
std::string significant_digits(const std::wstring& number, const std::string& digits) {
    // The prefix "+" is the first sign of the number that is a digit or a "+".
    for (wchar_t c : number) {
        if (c == L'+')
            return digits;
        if (c >= L'0' && c <= L'9')
            break;
    }
    if (digits.compare(0, 2, "00") == 0)
        return digits.substr(2);
    if (digits.compare(0, 1, "0") == 0)
        return digits.substr(1);
    return digits;
}

}  // namespace

std::size_t phone_match(const std::wstring& a, const std::wstring& b) {
    const std::string digits_a = phone_digits(a);
    const std::string digits_b = phone_digits(b);
    if (digits_a.empty() || digits_b.empty())
        return 0;
    const std::string sig_a = significant_digits(a, digits_a);
    const std::string sig_b = significant_digits(b, digits_b);
    const std::size_t n = std::min(sig_a.size(), sig_b.size());
    const bool whole = digits_a == digits_b;
    if (n < phone_match_min_digits)
        return whole ? 2 * digits_a.size() + 1 : 0;
    if (sig_a.compare(sig_a.size() - n, n, sig_b, sig_b.size() - n, n) != 0)
        return 0;
    return 2 * n + (whole ? 1 : 0);
}

bool same_phone_number(const std::wstring& a, const std::wstring& b) {
    return phone_match(a, b) > 0;
}

}  // namespace platform
