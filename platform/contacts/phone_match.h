#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Phone numbers compared as a phone compares them, so that the forms in which
// one number is written find each other: +49 171 1234567, 0049 171 1234567 and
// 0171 1234567 are one number.
//
// Each number is taken as its digits (phone_digits, vcard.h) and then as its
// significant digits: an international prefix ("+" or "00") is dropped, else a
// national trunk "0". The country code stays among the significant digits, as
// nothing in a number says how long it is (one to three digits). Two numbers
// match when their last N significant digits are equal, N being the length of
// the shorter of the two: the national number is then compared with the end
// of the international one, past its country code. When the shorter holds
// fewer than phone_match_min_digits significant digits (service numbers such
// as 112, extensions), only numbers of all the same digits match.

constexpr std::size_t phone_match_min_digits = 7;

// How closely the two numbers match; 0 when they do not. The more significant
// digits agree, the closer the match (the same international number beats its
// national form, which beats the subscriber's number alone), and of as many,
// a number of all the same digits is closer.
std::size_t phone_match(const std::wstring& a, const std::wstring& b);

// Whether the two are one number (phone_match > 0).
bool same_phone_number(const std::wstring& a, const std::wstring& b);

}  // namespace platform
