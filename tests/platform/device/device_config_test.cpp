#include "platform/device/device_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_device.h"

namespace {

using platform::DeviceConfig;

DeviceConfig parse(const std::string& text, std::vector<std::string>* errors) {
    DeviceConfig config;
    (void)platform::parse_device_config(text, "/dev-root", &config, errors);
    return config;
}

TEST(DeviceConfig, EmptyTextKeepsEveryDefault) {
    std::vector<std::string> errors;
    DeviceConfig c = parse("", &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(c.screen_width, 240);
    EXPECT_EQ(c.screen_height, 320);
    EXPECT_EQ(c.dpi, 96);
    EXPECT_EQ(c.platform_type, L"PocketPC");
    EXPECT_EQ(c.language_id, 0x0409u);
    EXPECT_TRUE(c.cards.empty());
    EXPECT_EQ(c.audio_backend, "sdl");
    EXPECT_EQ(c.mail_command, (std::vector<std::string>{"xdg-email", "--attach", "%1"}));
    EXPECT_EQ(c.browser_command, (std::vector<std::string>{"xdg-open", "%1"}));
    EXPECT_TRUE(c.program_folder.empty());
    EXPECT_EQ(c.phone_backend, "simulation");
}

TEST(DeviceConfig, ReadsEveryEntry) {
    std::vector<std::string> errors;
    DeviceConfig c = parse(
        "# a phone\n"
        "[screen]\n width = 480 \nheight=640\r\ndpi = 192\n"
        "[System]\nplatform = smartphone\nlanguage = 0x0419\nprogram = build/prog\n"
        "contacts = People\n"
        "[card]\nfolder = /media/sd\ncapacity = 2000000000\nfree = 1500000\n"
        "[card]\nname = Flash\nfolder = cards/flash\n"
        "[card]\nfolder = /media/third\n"
        "[audio]\nbackend = File\ninput = mic.wav\n"
        "[shell]\nmail = \"/opt/my mail\" -a %1\nbrowser = firefox\n"
        "[phone]\nbackend = Simulation\n",
        &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(c.screen_width, 480);
    EXPECT_EQ(c.screen_height, 640);
    EXPECT_EQ(c.dpi, 192);
    EXPECT_EQ(c.platform_type, L"smartphone");
    EXPECT_EQ(c.language_id, 0x0419u);
    EXPECT_EQ(c.program_folder, "/dev-root/build/prog");
    EXPECT_EQ(c.contacts_folder, L"\\People");
    ASSERT_EQ(c.cards.size(), 3u);
    EXPECT_EQ(c.cards[0].name, L"Storage Card");
    EXPECT_EQ(c.cards[0].host_folder, "/media/sd");
    EXPECT_EQ(c.cards[0].capacity, 2000000000u);
    EXPECT_EQ(c.cards[0].free, 1500000u);
    EXPECT_EQ(c.cards[1].name, L"Flash");
    EXPECT_EQ(c.cards[1].host_folder, "/dev-root/cards/flash");
    EXPECT_FALSE(c.cards[1].capacity.has_value());
    EXPECT_EQ(c.cards[2].name, L"Storage Card3");
    EXPECT_EQ(c.audio_backend, "file");
    EXPECT_EQ(c.audio_options.at("input"), "mic.wav");
    EXPECT_EQ(c.mail_command, (std::vector<std::string>{"/opt/my mail", "-a", "%1"}));
    EXPECT_EQ(c.browser_command, (std::vector<std::string>{"firefox"}));
    EXPECT_EQ(c.phone_backend, "simulation");
}

TEST(DeviceConfig, PhoneBackends) {
    for (const char* backend : {"simulation", "modemmanager", "auto", "ModemManager"}) {
        std::vector<std::string> errors;
        DeviceConfig c = parse(std::string("[phone]\nbackend = ") + backend + "\n", &errors);
        EXPECT_TRUE(errors.empty()) << backend;
        std::string lower = backend;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(c.phone_backend, lower);
    }
}

TEST(DeviceConfig, MalformedLinesAreNamedAndSkipped) {
    struct Case {
        std::string text;
        std::string error;  // the start of the one message expected
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"width = 3\n", "device.ini:1: \"width\" comes before any [section]"},
        {"[screen]\n\nwidth 480\n", "device.ini:3: expected"},
        {"[screen]\nwidth = -5\n", "device.ini:2: \"width\" needs a positive"},
        {"[screen]\ndpi = 0\n", "device.ini:2: \"dpi\" needs a positive"},
        {"[screen]\nheight = 99999999999999999999999\n", "device.ini:2: \"height\""},
        {"[screen]\nheight = 12px\n", "device.ini:2: \"height\""},
        {"[screen]\ncolour = red\n", "device.ini:2: unknown key \"colour\""},
        {"[screens]\nwidth = 1\n", "device.ini:1: unknown section [screens]"},
        {"[screen\n", "device.ini:1: a section header"},
        {"[system]\nlanguage = 0x10000\n", "device.ini:2: \"language\""},
        {"[screen]\nwidth = 0x+5\n", "device.ini:2: \"width\""},
        {"[screen]\nwidth = +5\n", "device.ini:2: \"width\""},
        {"[screen]\nwidth = 0x\n", "device.ini:2: \"width\""},
        {"[card]\nfolder = /a\ncapacity = 0x-1\n", "device.ini:3: \"capacity\""},
        {"[card]\nfolder = /a\nfree = \v-1\n", "device.ini:3: \"free\""},
        {"[card]\nfolder = /a\nfree = 0x\v5\n", "device.ini:3: \"free\""},
        {"[card]\ncapacity = 5\n", "device.ini:1: the [card] has no \"folder\""},
        {"[card]\nfolder = /a\nname = ..\n", "device.ini:3: \"name\" must be one folder name"},
        {"[card]\nfolder = /a\nname = a\\b\n", "device.ini:3: \"name\""},
        {"[card]\nfolder=/a\ncapacity=10\nfree=11\n", "device.ini:1: the [card]'s \"free\""},
        {"[card]\nfolder=/a\n[card]\nname=storage card\nfolder=/b\n", "device.ini:3: a second card named"},
        {"[shell]\nmail =\n", "device.ini:2: \"mail\" needs a command"},
        {"[audio]\nbackend =\n", "device.ini:2: \"backend\" is empty"},
        {"= 4\n", "device.ini:1: a key is missing"},
        {"[phone]\nbackend = landline\n", "device.ini:2: unknown phone backend \"landline\""},
        {"[phone]\nline = 1\n", "device.ini:2: unknown key \"line\" in [phone]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        DeviceConfig config = parse(c.text, &errors);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << c.text << " gave " << errors[0];
    }
}

// A sign or a blank that the C library would skip or accept is no digit: the
// value is refused and the default stays, rather than wrapping round.
TEST(DeviceConfig, NumbersAreDigitsOnly) {
    std::vector<std::string> errors;
    DeviceConfig c = parse(
        "[screen]\nwidth = 0x+5\nheight = 0X1e0\ndpi = 0096\n"
        "[card]\nfolder = /a\ncapacity = 0x-1\nfree = \v-1\n",
        &errors);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(c.screen_width, 240);
    EXPECT_EQ(c.screen_height, 480);
    EXPECT_EQ(c.dpi, 96);
    ASSERT_EQ(c.cards.size(), 1u);
    EXPECT_FALSE(c.cards[0].capacity.has_value());
    EXPECT_FALSE(c.cards[0].free.has_value());
}

TEST(DeviceConfig, AGoodLineAfterABadOneStillCounts) {
    std::vector<std::string> errors;
    DeviceConfig c = parse("[screen]\nwidth = wide\nheight = 400\n", &errors);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(c.screen_width, 240);
    EXPECT_EQ(c.screen_height, 400);
}

TEST(DeviceConfig, DeviceConfigReadsTheFileOfTheCurrentRoot) {
    {
        test::TempDevice device;
        EXPECT_EQ(platform::device_config()->dpi, 96);
        device.write_device_ini("[screen]\ndpi = 131\n[screen\n");
        EXPECT_EQ(platform::device_config()->dpi, 131);
        ASSERT_EQ(platform::device_config_errors().size(), 1u);
        EXPECT_EQ(platform::device_config_errors()[0].rfind("device.ini:3:", 0), 0u);
    }
    test::TempDevice other;
    EXPECT_EQ(platform::device_config()->dpi, 96);
    EXPECT_TRUE(platform::device_config_errors().empty());
}

// A device.ini that is no regular file (an endless device, a pipe that nobody
// writes) neither hangs nor fills the memory: the defaults hold, and it is said.
TEST(DeviceConfig, ADeviceIniThatIsNoFileKeepsTheDefaults) {
    const std::vector<std::string> kinds = {"endless", "pipe", "huge"};
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        test::TempDevice device;
        const std::string path = device.host("device.ini");
        if (kind == "endless") {
            std::filesystem::create_symlink("/dev/zero", path);
        } else if (kind == "pipe") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            test::write_host_file(path, "[screen]\ndpi = 131\n" + std::string(2 << 20, '#'));
        }
        platform::reload_device_config();
        EXPECT_EQ(platform::device_config()->dpi, 96);
        ASSERT_EQ(platform::device_config_errors().size(), 1u);
        EXPECT_EQ(platform::device_config_errors()[0].rfind("device.ini: ", 0), 0u);
    }
}

}  // namespace
