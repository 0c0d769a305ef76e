#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One contact of a vCard file (versions 2.1, 3.0 and 4.0): folded lines are
// joined, escaped values (\n \, \; \\) undone. Names and numbers written as
// 2.1 writes them are decoded: quoted-printable (with its soft line breaks) and
// the CHARSET named; without one, UTF-8 when the bytes are that, else
// ISO-8859-1. The picture is kept as written and decoded only on demand, after
// its decoded size was checked.
struct VCardContact {
    std::wstring name;                 // FN, else the N components joined by blanks
    std::vector<std::wstring> phones;  // every TEL value, as written
    std::string photo;                 // PHOTO's base64 text, without blanks; empty for none
};

// Every contact between BEGIN:VCARD and END:VCARD in the UTF-8 text. Lines
// outside a card, unknown properties and malformed lines are passed over; a
// card cut short at the end of the text still counts.
std::vector<VCardContact> parse_vcards(const std::string& text);

// The digits of a phone number, in order: "+1 (555) 123-4567" gives
// "15551234567". A "tel:" address loses its parameters first.
std::string phone_digits(const std::wstring& number);

// The size that the base64 text decodes to; 0 for text that is not base64.
std::size_t base64_decoded_size(const std::string& base64);
// Decodes base64 (padding optional); false for anything else.
[[nodiscard]] bool decode_base64(const std::string& base64, std::vector<std::uint8_t>* out);

}  // namespace platform
