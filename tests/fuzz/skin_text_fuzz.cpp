// Skin source text through the parser and the compiler; an image it makes is
// read back into a skin that compiles to the same bytes, and whose text form
// reads back into the same skin.

#include <string>

#include "platform/text/utf8.h"
#include "skin_tools/skin_compiler.h"
#include "skin_tools/skin_decompiler.h"
#include "skin_tools/skin_text.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring text, error;
    if (!platform::decode_utf8(std::string(reinterpret_cast<const char*>(data), data ? size : 0),
                               &text))
        return 0;
    SkinSource source;
    if (!parse_skin_text(text, &source, &error)) {
        fuzz::expect(error.compare(0, 5, L"line ") == 0, "a refusal names its line");
        fuzz::expect(source.nodes.empty(), "a refused text leaves the skin as it was");
        return 0;
    }
    std::string image;
    if (!compile_skin(source, &image, &error))
        return 0;

    SkinSource back;
    fuzz::expect(
        decompile_skin(reinterpret_cast<const u8*>(image.data()), u32(image.size()), &back, &error),
        "a compiled image reads back");
    std::string again;
    fuzz::expect(compile_skin(back, &again, &error), "the skin read back compiles");
    fuzz::expect(again == image, "the skin read back compiles to the same bytes");

    SkinSource reread;
    fuzz::expect(parse_skin_text(format_skin_text(back), &reread, &error),
                 "the text form of a skin reads back");
    fuzz::expect(reread == back, "the text form reads back into the same skin");
    return 0;
}
