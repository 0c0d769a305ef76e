// Compiled skin bytes through the checker, the reader of images and the skin
// store, with every lookup of every key that the image names.

#include <vector>

#include "skin/store/properties_impl.h"
#include "skin_tools/skin_decompiler.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/support/fake_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A heap copy of exactly the input, so that a read past its end is seen.
    const std::vector<u8> bytes(data, data + size);
    SkinSource source;
    std::wstring reason;
    const bool sound = decompile_skin(bytes.data(), u32(bytes.size()), &source, &reason);

    ScreenInfo screen;
    screen.dpi = 192;
    // Fonts of fixed widths: the host's fonts are not what is tested here.
    static test::FakeFontBackend fonts{test::FakeFontSpec()};
    PropertiesImpl store(fuzz::input_file(data, size), screen);
    // A sound image may still name a picture that is not there.
    if (store.is_valid() && !sound)
        std::abort();
    if (!store.is_valid())
        return 0;
    for (const SkinSourceNode& node : source.nodes) {
        const SkinNode* found = store.find_node(node.name);
        if (!found)
            continue;  // an image from elsewhere may hold an unsorted tree
        Point point;
        Picture picture;
        Color color;
        for (const SkinProperty& p : node.properties) {
            store.get_int(found, p.key, 0);
            store.get_font(found, p.key, nullptr);
            store.get_point(point, found, p.key, {});
            store.get_string(found, p.key, nullptr);
            store.get_picture(picture, found, p.key, default_picture());
            store.get_color(color, found, p.key, {});
        }
        for (int i = 0; i < store.child_count(found); ++i) store.child_count(store.child(found, i));
    }
    return 0;
}
