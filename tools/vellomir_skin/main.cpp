// vellomir-skin: makes our skins.
//   vellomir-skin compile SKIN.txt SKIN.skin   text form to compiled skin
//   vellomir-skin dump SKIN.skin [SKIN.txt]    compiled skin to text form
//   vellomir-skin bmp565 PICTURE OUT.bmp       PNG or 24/32-bit BMP to RGB565
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/text/utf8.h"
#include "skin/render/bmp_writer.h"
#include "skin/render/surface.h"
#include "skin_tools/skin_compiler.h"
#include "skin_tools/skin_decompiler.h"
#include "skin_tools/skin_text.h"
#include "tools/vellomir_skin/picture_input.h"

namespace {

int usage() {
    std::cerr << "usage: vellomir-skin compile SKIN.txt SKIN.skin\n"
                 "       vellomir-skin dump SKIN.skin [SKIN.txt]\n"
                 "       vellomir-skin bmp565 PICTURE.png|PICTURE.bmp OUT.bmp\n";
    return 2;
}

int fail(const std::string& path, const std::string& why) {
    std::cerr << "vellomir-skin: " << path << ": " << why << "\n";
    return 1;
}

bool read_file(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

int compile(const std::string& in, const std::string& out) {
    std::string bytes;
    if (!read_file(in, &bytes))
        return fail(in, "cannot read");
    std::wstring text, error;
    if (!platform::decode_utf8(bytes, &text))
        return fail(in, "not UTF-8 text");
    SkinSource source;
    if (!parse_skin_text(text, &source, &error))
        return fail(in, platform::to_utf8(error));
    std::string image;
    if (!compile_skin(source, &image, &error))
        return fail(in, platform::to_utf8(error));
    if (!write_file(out, image))
        return fail(out, "cannot write");
    return 0;
}

int dump(const std::string& in, const std::string* out) {
    std::string bytes;
    if (!read_file(in, &bytes))
        return fail(in, "cannot read");
    if (bytes.size() > 0xFFFFFFFFu)
        return fail(in, "larger than a skin can be");
    SkinSource source;
    std::wstring error;
    if (!decompile_skin(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), &source,
                        &error))
        return fail(in, platform::to_utf8(error));
    const std::string text = platform::to_utf8(format_skin_text(source));
    if (!out) {
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    return write_file(*out, text) ? 0 : fail(*out, "cannot write");
}

int bmp565(const std::string& in, const std::string& out) {
    RgbaPicture picture;
    std::string error;
    if (!read_picture(in, &picture, &error))
        return fail(in, error);
    auto surface = Surface::create(picture.width, picture.height);
    if (!surface)
        return fail(in, "picture too large");
    for (int y = 0; y < picture.height; ++y) {
        u16* row = surface->row(y);
        for (int x = 0; x < picture.width; ++x) {
            const u8* p = &picture.pixels[size_t(4 * (y * picture.width + x))];
            row[x] = keyed_rgb565(p[0], p[1], p[2], p[3]);
        }
    }
    if (!write_file(out, bmp16_bytes(*surface)))
        return fail(out, "cannot write");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    if (command == "compile" && argc == 4)
        return compile(argv[2], argv[3]);
    if (command == "dump" && (argc == 3 || argc == 4)) {
        const std::string out = argc == 4 ? argv[3] : "";
        return dump(argv[2], argc == 4 ? &out : nullptr);
    }
    if (command == "bmp565" && argc == 4)
        return bmp565(argv[2], argv[3]);
    return usage();
}
