#include "platform/contacts/vcard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::VCardContact;

TEST(VCard, ReadsVersionsThreeAndFour) {
    const std::string text =
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "FN:Smith\\, John\\nJr\r\n"
        "N:Smith;John;;;\r\n"
        "item1.TEL;TYPE=\"CELL,VOICE\":+1 (555) 123-45\r\n"
        " 67\r\n"
        "PHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\n"
        "\tREVG\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\n"
        "VERSION:4.0\n"
        "N:Петров;Иван;;Dr.;\n"
        "TEL;VALUE=uri;TYPE=\"voice;home\":tel:+7-495-000-11-22;ext=9\n"
        "TEL:555 0100\n"
        "PHOTO:data:image/png;base64,SGVs\n"
        " bG8=\n"
        "END:VCARD\n"
        "NOTE:outside a card\n";
    const std::vector<VCardContact> contacts = platform::parse_vcards(text);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].name, L"Smith, John\nJr");
    ASSERT_EQ(contacts[0].phones.size(), 1u);
    EXPECT_EQ(contacts[0].phones[0], L"+1 (555) 123-4567");
    EXPECT_EQ(contacts[0].photo, "QUJDREVG");
    EXPECT_EQ(contacts[1].name, L"Dr. Иван Петров");
    ASSERT_EQ(contacts[1].phones.size(), 2u);
    EXPECT_EQ(platform::phone_digits(contacts[1].phones[0]), "74950001122");
    EXPECT_EQ(contacts[1].photo, "SGVsbG8=");
}

TEST(VCard, ReadsNamesAsVersionTwoOneWritesThem) {
    // Phones export 2.1: quoted-printable values in a character set of their own.
    struct Case {
        std::string lines;
        std::wstring name;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller", L"Jürgen Müller"},
        {"FN;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:J=c3=bcrgen", L"Jürgen"},
        // Soft line breaks, one of them inside a character; a blank after one
        // is text.
        {"FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=\r\n=BCrgen=\r\n M=C3=BCller", L"Jürgen Müller"},
        // N when FN is missing, its parts in their order.
        {"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;", L"Jürgen Müller"},
        {"N;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:M=FCller;J=FCrgen", L"Jürgen Müller"},
        {"FN;CHARSET=ISO-8859-1:M\xfcller", L"Müller"},
        {"FN;CHARSET=\"windows-1252\";QUOTED-PRINTABLE:=80 5", L"€ 5"},
        // No character set, or one not known: UTF-8 when it is that, else Latin-1.
        {"FN:M\xfcller", L"Müller"},
        {"FN;CHARSET=X-NONE:M\xc3\xbcller", L"Müller"},
        // An '=' that starts no byte stays.
        {"FN;ENCODING=QUOTED-PRINTABLE:a=zz=3", L"a=zz=3"},
        // Without the encoding, '=' is text and a line ending in it is no break.
        {"FN:a=\r\nNOTE:b", L"a="},
        // Only a whole parameter names the encoding, in any case; one that
        // merely holds the word, or a property named after it, is no break.
        {"FN;quoted-printable:J=C3=\r\n=BCrgen", L"Jürgen"},
        {"FN;X-NOTE=NOT-QUOTED-PRINTABLE:a=\r\nNOTE:b", L"a="},
        {"X-QUOTED-PRINTABLE:x=\r\nFN:a", L"a"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const auto contacts =
            platform::parse_vcards("BEGIN:VCARD\r\nVERSION:2.1\r\n" + c.lines +
                                   "\r\nTEL;CELL:+49 171 1234567\r\nEND:VCARD\r\n");
        ASSERT_EQ(contacts.size(), 1u);
        EXPECT_EQ(contacts[0].name, c.name);
        ASSERT_EQ(contacts[0].phones.size(), 1u);
        EXPECT_EQ(contacts[0].phones[0], L"+49 171 1234567");
    }
}

TEST(VCard, MalformedTextGivesWhatCanBeRead) {
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"", 0},
        {"garbage\n\n:::\n;;;", 0},
        {"BEGIN:VCARD\nFN:cut short", 1},
        {"BEGIN:VCARD\nTEL\nFN\nPHOTO;ENCODING=b\n:x\nEND:VCARD", 1},
        {std::string("BEGIN:VCARD\nFN:a\0b\nEND:VCARD", 27), 1},
        {" folded first\nBEGIN:VCARD\nEND:VCARD\nBEGIN:VCARD\n", 2},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(platform::parse_vcards(text).size(), count) << text;
}

// A head that never reaches its ':' folded over a million lines that end in
// '=': each piece is looked at once (read again from the start after every
// piece, such a file of a few megabytes took hours), and the card is read.
TEST(VCard, AHeadFoldedOverAMillionLinesIsReadOnce) {
    std::string text = "BEGIN:VCARD\nFN;QUOTED-PRINTABLE";
    for (int i = 0; i < 1000000; ++i) text += "\n =";
    text += ":x\nTEL:5550100\nEND:VCARD\n";
    const std::vector<platform::VCardContact> cards = platform::parse_vcards(text);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].phones.size(), 1u);
}

TEST(VCard, PhotoOnlyFromInlineBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PHOTO;VALUE=uri:http://example.com/x.jpg", ""},
        {"PHOTO:data:image/jpeg,notbase64", ""},
        {"PHOTO;ENCODING=BASE64;JPEG:QUJD", "QUJD"},
        {"PHOTO;BASE64:QU JD", "QUJD"},
    };
    for (const auto& [line, photo] : cases) {
        auto contacts = platform::parse_vcards("BEGIN:VCARD\n" + line + "\nEND:VCARD\n");
        ASSERT_EQ(contacts.size(), 1u);
        EXPECT_EQ(contacts[0].photo, photo) << line;
    }
}

TEST(VCard, PhoneDigits) {
    const std::vector<std::pair<std::wstring, std::string>> cases = {
        {L"+1 (555) 123-4567", "15551234567"},
        {L"15551234567", "15551234567"},
        {L"tel:+1-555-123-4567;ext=12", "15551234567"},
        {L"TEL:555", "555"},
        {L"", ""},
        {L"unknown", ""},
        {L"٣٤", ""},  // other scripts' digits are not dialled
    };
    for (const auto& [number, digits] : cases) EXPECT_EQ(platform::phone_digits(number), digits);
}

TEST(VCard, Base64) {
    struct Case {
        std::string text;
        bool ok;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"", true, ""},
        {"SGVsbG8=", true, "Hello"},
        {"SGVsbG8", true, "Hello"},
        {"SGVsbA==", true, "Hell"},
        {"SGVsbA", true, "Hell"},
        {"S", false, ""},
        {"SG!s", false, ""},
        {"SG===", false, ""},
        {"/+//", true, "\xff\xef\xff"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        EXPECT_EQ(platform::decode_base64(c.text, &out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
            EXPECT_EQ(platform::base64_decoded_size(c.text), c.bytes.size()) << c.text;
        }
    }
}

}  // namespace
