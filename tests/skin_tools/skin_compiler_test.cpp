#include "skin_tools/skin_compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/utf16.h"
#include "skin/store/skin_names.h"
#include "skin_tools/skin_decompiler.h"
#include "skin_tools/skin_text.h"
#include "tests/skin/store/skin_fixture.h"

namespace {

std::string narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

const wchar_t* const kSkin =
    LR"(// every kind, unsorted, with children
node Zulu { string s = "shared" int b = 2 int a = 1 }
node "Two words" {
    picture frame = "pics/frame" 1 2 3 4 5 6 7 8 flag 3
    picture plain = "pics\\plain"
    color fill = 255 0 255
    font font = "10 0 1 0 DejaVu Sans"
    point origin = -32768 32767
    string text = "tab\there \u0416 \U0001F600 \"q\""
    int min = -0x80000000
    child { string s = "shared" child { int deep = 3 } }
    child { }
}
node Alpha { string "odd key" = "" }
)";

SkinSource parse(const std::wstring& text) {
    SkinSource source;
    std::wstring error;
    EXPECT_TRUE(parse_skin_text(text, &source, &error)) << narrow(error);
    return source;
}

TEST(SkinCompiler, ADumpedImageCompilesToTheSameBytes) {
    const std::string image = test::compile_text(kSkin);
    SkinSource back;
    std::wstring error;
    ASSERT_TRUE(
        decompile_skin(reinterpret_cast<const u8*>(image.data()), u32(image.size()), &back, &error))
        << narrow(error);
    const std::wstring dumped = format_skin_text(back);
    EXPECT_EQ(test::compile_text(dumped), image) << narrow(dumped);
    // The dump is the skin, sorted: the same nodes and values.
    EXPECT_EQ(parse(dumped), back);
    ASSERT_EQ(back.nodes.size(), 3u);
    EXPECT_EQ(back.nodes[0].name, L"Alpha");
    EXPECT_EQ(back.nodes[1].name, L"Two words");
    EXPECT_EQ(back.nodes[2].name, L"Zulu");
    const SkinSourceNode& two = back.nodes[1];
    ASSERT_EQ(two.children.size(), 2u);
    EXPECT_EQ(two.children[0].children[0].properties[0].number, 3);
    bool found_text = false;
    for (const SkinProperty& p : two.properties)
        if (p.key == L"text") {
            found_text = true;
            EXPECT_EQ(p.text, L"tab\there \u0416 \U0001F600 \"q\"");
        }
    EXPECT_TRUE(found_text);
}

TEST(SkinCompiler, TheOrderOfTheSourceDoesNotShow) {
    const std::string a = test::compile_text(
        L"node B { int y = 2 int x = 1 string s = \"t\" }"
        L"node A { string s = \"u\" }");
    const std::string b = test::compile_text(
        L"node A { string s = \"u\" }"
        L"node B { string s = \"t\" int x = 1 int y = 2 }");
    EXPECT_EQ(a, b);
}

TEST(SkinCompiler, RefusesWhatTheFormatCannotHold) {
    std::wstring many_pictures = L"node A {";
    for (int i = 0; i < 257; ++i)
        many_pictures +=
            L" picture p" + std::to_wstring(i) + L" = \"x" + std::to_wstring(i) + L"\"";
    many_pictures += L" }";
    std::wstring long_names = L"node A {";
    for (int i = 0; i < 70; ++i)
        long_names += L" int k" + std::to_wstring(i) + std::wstring(1000, L'x') + L" = 1";
    long_names += L" }";
    std::wstring deep = L"node A ";
    for (int i = 0; i < 258; ++i) deep += L"{ child ";
    deep += L"{ }";
    for (int i = 0; i < 258; ++i) deep += L" }";
    // clang-format off
    const struct {
        const char* name;
        std::wstring text;
        const wchar_t* reason;
    } cases[] = {
        {"same name twice", L"node A { } node A { }", L"two top-level nodes named {A}"},
        {"empty name", L"node \"\" { }", L"a top-level node without a name"},
        {"same key twice", L"node A { int x = 1 int x = 2 }", L"two int properties named {x}"},
        {"zero in a text", L"node A { string s = \"a\\u0000b\" }", L"holds a zero character"},
        {"picture leaves its folder", L"node A { picture p = \"../x\" }", L"leaves the skin's folder"},
        {"absolute picture", L"node A { picture p = \"/x\" }", L"leaves the skin's folder"},
        {"257 pictures", many_pictures, L"more than 256 pictures"},
        {"names beyond 64 KiB", long_names, L"record names pass the first 64 KiB"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinSource source = parse(c.text);
        std::string image;
        std::wstring reason;
        EXPECT_FALSE(compile_skin(source, &image, &reason));
        EXPECT_NE(reason.find(c.reason), std::wstring::npos) << narrow(reason);
    }
    // Nesting is refused already by the text form.
    SkinSource source;
    std::wstring error;
    EXPECT_FALSE(parse_skin_text(deep, &source, &error));
    EXPECT_NE(error.find(L"nest too deep"), std::wstring::npos) << narrow(error);
}

TEST(SkinText, ErrorsNameTheirLine) {
    const struct {
        const wchar_t* text;
        const wchar_t* error;
    } cases[] = {
        {L"node A {\n int x = 1\n", L"line 3: a node without its closing }"},
        {L"node A {\n  size x = 1 }", L"line 2: unknown type {size}"},
        {L"node A { int x = 2147483648 }", L"line 1: {2147483648} is out of range"},
        {L"node A { point p = 1 }", L"line 1: expected a number"},
        {L"node A { point p = 40000 1 }", L"out of range"},
        {L"node A { color c = 1 2 256 }", L"out of range"},
        {L"node A { int x = 12ab }", L"{12ab} is not a number"},
        {L"node A { string s = \"open\n\" }", L"line 1: a string without its closing quote"},
        {L"node A { string s = \"\\q\" }", L"unknown escape \\q"},
        {L"node A { string s = \"\\uD800\" }", L"an escape that is no character"},
        {L"node A { string s = plain }", L"expected a quoted string"},
        {L"node A { int x 1 }", L"expected ="},
        {L"nod A { }", L"line 1: expected {node}"},
        {L"node A { int x = 1 } @", L"unexpected character {@}"},
    };
    for (const auto& c : cases) {
        SkinSource source;
        std::wstring error;
        EXPECT_FALSE(parse_skin_text(c.text, &source, &error)) << narrow(c.text);
        EXPECT_NE(error.find(c.error), std::wstring::npos)
            << narrow(c.text) << " -> " << narrow(error);
    }
}

TEST(SkinNames, OrderIsByUtf16UnitsWithPrefixesFirst) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"", L"", 0},
        {L"a", L"a", 0},
        {L"", L"a", -1},
        {L"ab", L"abc", -1},
        {L"B", L"a", -1},
        {L"abc", L"abd", -1},
        // U+FF21 is one unit above every surrogate; U+1F600 is a surrogate pair.
        {L"\U0001F600", L"\uFF21", -1},
    };
    for (const auto& c : cases) {
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(sign(compare_skin_names(c.a, c.b)), c.sign) << narrow(c.a) << " " << narrow(c.b);
        EXPECT_EQ(sign(compare_skin_names(c.b, c.a)), -c.sign);
        const std::string units = os::wide_to_utf16le(c.b) + std::string(2, '\0');
        EXPECT_EQ(sign(compare_skin_name(c.a, reinterpret_cast<const u8*>(units.data()))), c.sign);
    }
}

}  // namespace
