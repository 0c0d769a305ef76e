#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "screens/about_container.h"
#include "screens/about_element_top.h"
#include "screens/form_main.h"
#include "skin/elements/button_element.h"
#include "skin/list/vlist.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/launch_log.h"

namespace {

using Argv = std::vector<std::string>;

// The About view as the main menu opens it: the one embedded in the main
// screen.
class AboutContainerTest : public test::ScreenFixture {
  protected:
    AboutContainerTest() {
        main_ = std::make_unique<FormMain>(&store_);
        app_.show_form(main_.get(), false);
    }
    ~AboutContainerTest() override { main_.reset(); }

    AboutContainer& about() { return main_->about(); }
    void open() {
        about().open();
        run_frames(20);  // the transition plays out and the list makes its row
        EXPECT_EQ(top_form(), &about());
    }
    AboutElementTop* row() {
        VList* list = about().list();
        EXPECT_EQ(list->item_count(), 1);
        if (list->rows().empty())
            return nullptr;
        return dynamic_cast<AboutElementTop*>(list->rows().front());
    }
    // The row's elements lie in the list's coordinates, the row at its top.
    void tap_logo() {
        AboutElementTop* r = row();
        ASSERT_NE(r, nullptr);
        VList* list = about().list();
        ButtonElement* logo = r->logo_button();
        tap_at(list->x() + logo->x() + logo->width() / 2,
               list->y() + int(list->scroll()) + logo->y() + logo->height() / 2);
        run_frames(2);
    }
    // A language file of the test's own, taken as the language menu does:
    // the table replaced, then every screen rebuilt.
    void switch_language(const std::string& text) {
        test::write_host_file(device_.host("My Documents/test.lng"), text);
        ASSERT_TRUE(store_.reload(L"\\My Documents\\test.lng"));
        store_.send_reload_skin();
        run_frames(20);
    }

    std::unique_ptr<FormMain> main_;
};

TEST_F(AboutContainerTest, ShowsTheNameAndVersionAndBackCloses) {
    open();
    AboutElementTop* r = row();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->app_text()->text(), L"Vellomir");
    EXPECT_EQ(r->version_text()->text(), L"Version 1.01");
    ASSERT_TRUE(tap(about().back_button()));
    run_frames(20);
    EXPECT_FALSE(on_stack(&about()));
    EXPECT_EQ(top_form(), main_.get());
}

TEST_F(AboutContainerTest, ALanguageSwitchGivesTheRowTheNewTextsAndLink) {
    open();
    switch_language(
        "skin_ProgramName=Welomir\nVersion=Wersja\nDORV_LOGO_URL=https://pl.vellomir.example/\n");
    EXPECT_EQ(top_form(), &about()) << "the view stays open through the reload";
    AboutElementTop* r = row();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(about().program_name(), L"Welomir");
    EXPECT_EQ(r->app_text()->text(), L"Welomir");
    EXPECT_EQ(r->version_text()->text(), L"Wersja 1.01");
    test::LaunchLog launches;
    tap_logo();
    EXPECT_EQ(launches.launches(),
              (std::vector<Argv>{{"xdg-open", "https://pl.vellomir.example/"}}));
}

TEST_F(AboutContainerTest, TheLogoOpensWebAddressesOnly) {
    struct Case {
        const char* line;  // the language's address line
        const char* opened;
    };
    const Case cases[] = {
        {"DORV_LOGO_URL=https://www.vellomir.example/", "https://www.vellomir.example/"},
        {"DORV_LOGO_URL=HTTP://Vellomir.example/de/", "HTTP://Vellomir.example/de/"},
        {"", nullptr},  // no address: the key itself is no address
        {"DORV_LOGO_URL=file:///etc/passwd", nullptr},
        {"DORV_LOGO_URL=/usr/bin/xterm", nullptr},
        {"DORV_LOGO_URL=javascript:alert(1)", nullptr},
        {"DORV_LOGO_URL=--new-window http://x.example/", nullptr},
        {"DORV_LOGO_URL=http://", nullptr},
        {"DORV_LOGO_URL=ftp://files.example/", nullptr},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        switch_language(std::string("Version=Version\n") + c.line + "\n");
        test::LaunchLog launches;
        tap_logo();
        std::vector<Argv> expected;
        if (c.opened)
            expected.push_back({"xdg-open", c.opened});
        EXPECT_EQ(launches.launches(), expected);
    }
}

// The About view as the user sees it. VELLOMIR_SCREENSHOTS=folder writes it there.
TEST_F(AboutContainerTest, ScreenshotOfTheAboutView) {
    open();
    run_frames(20);
    const platform::PixelBuffer& back = app_.window().display()->back_buffer();
    if (const char* folder = std::getenv("VELLOMIR_SCREENSHOTS")) {
        EXPECT_TRUE(platform::save_png(std::string(folder) + "/about.png", back));
    }
    EXPECT_EQ(test::frame_hash(back), 0xe0bf388362069cabull)
        << "the About view looks different; VELLOMIR_SCREENSHOTS=folder shows it";
}

}  // namespace
