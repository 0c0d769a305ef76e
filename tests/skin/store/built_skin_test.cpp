#include <gtest/gtest.h>

#include <string>

#include "skin/store/properties_impl.h"
#include "tests/support/fake_font.h"
#include "tests/support/temp_device.h"

namespace {

// The sample skin of assets/, as the build compiled it and converted its
// picture, loads into a store.
TEST(BuiltSkin, TheSampleSkinLoadsWithItsPicture) {
    test::TempDevice device;
    test::FakeFontBackend fonts;
    const std::string built = VELLOMIR_BUILT_SKINS;
    for (const char* file : {"sample.skin", "pics/frame.bmp"})
        test::write_host_file(device.host(std::string("Program Files/Vellomir/skins/bin/") + file),
                              test::read_host_file(built + "/" + file));
    PropertiesImpl store(L"\\Program Files\\Vellomir\\skins\\bin\\sample.skin", ScreenInfo());
    ASSERT_TRUE(store.is_valid());
    const SkinNode* sample = store.find_node(L"Sample");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(store.child_count(sample), 2);
    Picture frame;
    store.get_picture(frame, store.child(sample, 0), L"picture", default_picture());
    EXPECT_EQ(frame.bitmap->size(), (Point{24, 24}));
    EXPECT_EQ(frame.c1, (Point{4, 4}));
    Color background;
    store.get_color(background, sample, L"background", {});
    EXPECT_EQ(background.b, 64);
}

}  // namespace
