#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "core/registry/registry.h"
#include "document/document/document.h"
#include "document/settings/quality_presets.h"
#include "platform/registry/registry_store.h"
#include "tests/document/document_fixture.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

const std::wstring kSubKey = L"Software\\DORV\\Vellomir";

struct Seed {
    const wchar_t* name;
    std::optional<u32> number;
    std::optional<std::wstring> text;
    // Raw bytes of a binary value (REG_BINARY) when neither of the above is given.
    std::string binary = {};
};

struct SettingsCase {
    const char* what;
    std::vector<Seed> seeds;
    bool speaker;
    std::wstring format, boost;
    double volume, vas_level;
    s32 preset_rate, preset_bitrate;
};

using Settings = test::DocumentFixture;

TEST_F(Settings, AreReadFromTheSeededRegistryAndSavedBackWithTheirTypes) {
    // A case whose seeds leave every setting at what an empty key gives.
    const auto as_default = [](const char* what, std::vector<Seed> seeds, double vas_level = 0.0) {
        return SettingsCase{what, std::move(seeds), false, L"Mp3Middle", L"BoostOff",
                            1.0,  vas_level,        44100, 64000};
    };
    const std::vector<Seed> half_low_boost2 = {{L"Volume", 524288, {}},
                                               {L"Format", {}, L"Mp3Low"},
                                               {L"Boost", {}, L"Boost2"},
                                               {L"Speaker", 5, {}},
                                               {L"VasLevel", 104857, {}}};
    const double vas_low = 104857 / 1048576.0;
    const std::vector<Seed> lower_case = {{L"Format", {}, L"mp3low"}, {L"Boost", {}, L"boost2"}};
    const std::vector<Seed> mistyped = {
        {L"Volume", {}, L"524288"}, {L"Format", 3, {}}, {L"Speaker", {}, L"1"}};
    // Binary values, one of a single zero byte and one empty.
    const std::vector<Seed> binaries = {{L"Format", {}, {}, std::string(1, '\0')},
                                        {L"Boost", {}, {}, ""}};
    // clang-format off
    const std::vector<SettingsCase> cases = {
        as_default("an empty key", {}),
        {"volume half, low quality, boost 2", half_low_boost2, true, L"Mp3Low", L"Boost2", 0.5, vas_low, 22050, 32000},
        {"names differing in case", lower_case, false, L"mp3low", L"boost2", 1.0, 0.0, 44100, 64000},
        as_default("mistyped values count as missing", mistyped),
        as_default("binary values count as missing, however short", binaries),
        as_default("a voice level above full scale", {{L"VasLevel", 0xFFFFFFFF, {}}}, 1.0),
    };
    // clang-format on
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDevice device;
        for (const Seed& seed : c.seeds) {
            if (seed.number) {
                EXPECT_TRUE(os::reg_set_dword(settings::key(), seed.name, *seed.number));
            } else if (seed.text) {
                EXPECT_TRUE(os::reg_set_string(settings::key(), seed.name, *seed.text));
            } else {
                RegistryValue binary;
                binary.type = 3;
                binary.data = seed.binary;
                ASSERT_TRUE(RegistryStore::instance().set_value(RegistryRoot::current_user, kSubKey,
                                                                seed.name, binary));
            }
        }
        Document& document = make_document();
        document.load_secondary_things();
        EXPECT_EQ(document.speaker, c.speaker);
        EXPECT_FALSE(document.auto_record);
        EXPECT_EQ(document.format, c.format);
        EXPECT_EQ(document.boost, c.boost);
        EXPECT_DOUBLE_EQ(document.player.volume(), c.volume);
        EXPECT_DOUBLE_EQ(document.level_meter.threshold(), c.vas_level);
        TrackInfo track;
        track.artist = L"kept";
        track.apply_preset(document.format);
        EXPECT_EQ(track.rate, c.preset_rate);
        EXPECT_EQ(track.bitrate, c.preset_bitrate);
        EXPECT_EQ(track.format, L"mp3");
        EXPECT_EQ(track.channels, 1);
        EXPECT_EQ(track.bits, 16);
        EXPECT_EQ(track.artist, L"kept");

        document.save_settings();
        RegistryStore other;  // as another process sees the file
        auto dword = [&](const wchar_t* name) {
            RegistryValue v;
            EXPECT_TRUE(other.get_value(RegistryRoot::current_user, kSubKey, name, &v)) << name;
            EXPECT_EQ(v.type, os::reg_dword) << name;
            u32 n = 0;
            std::memcpy(&n, v.data.data(), std::min<size_t>(4, v.data.size()));
            return n;
        };
        auto text = [&](const wchar_t* name) {
            std::wstring out;
            EXPECT_TRUE(os::reg_get_string(settings::key(), name, &out)) << name;
            RegistryValue v;
            EXPECT_TRUE(other.get_value(RegistryRoot::current_user, kSubKey, name, &v));
            EXPECT_EQ(v.type, os::reg_sz) << name;
            return out;
        };
        EXPECT_EQ(dword(L"AutoRecord"), 0u);
        EXPECT_EQ(dword(L"Speaker"), c.speaker ? 1u : 0u);
        EXPECT_EQ(text(L"Format"), c.format);
        EXPECT_EQ(text(L"Boost"), c.boost);
        EXPECT_EQ(dword(L"Volume"), u32(c.volume * 1048576.0));
        EXPECT_EQ(dword(L"VasLevel"), u32(c.vas_level * 1048576.0));
        document_.reset();
    }
}

TEST(QualityPresets, GainStepsAndPresetsCompareExactly) {
    // clang-format off
    const std::vector<std::pair<std::wstring, s32>> gains = {
        {L"BoostOff", 1},
        {L"Boost1", 2},
        {L"Boost2", 4},
        {L"Boost3", 8},
        {L"boost2", 1},
        {L"", 1},
        {L"Boost4", 1},
    };
    // clang-format on
    for (const auto& [name, gain] : gains) EXPECT_EQ(boost_gain(name), gain);
    EXPECT_EQ(quality_preset(L"Mp3High").bitrate, 96000);
    EXPECT_EQ(quality_preset(L"Mp3High").rate, 44100);
    EXPECT_EQ(settings::to_fixed(-1.0), 0u);
    EXPECT_EQ(settings::to_fixed(0.5), 524288u);
}

namespace notification {
int sets = 0, stops = 0;
bool answer = true;
std::wstring command;
bool set(const std::wstring& line) {
    ++sets;
    command = line;
    return answer;
}
bool stop() {
    ++stops;
    return answer;
}
}  // namespace notification

TEST_F(Settings, AutomaticRecordingChangesOnlyWhenTheNotificationAnswers) {
    EXPECT_TRUE(os::reg_set_dword(settings::key(), L"AutoRecord", 1));
    Document& document = make_document();
    document.call_notification = {&notification::set, &notification::stop};
    notification::answer = false;
    document.load_secondary_things();
    EXPECT_TRUE(document.auto_record);  // as read: a failed registration changes nothing
    EXPECT_EQ(notification::sets, 1);
    EXPECT_NE(notification::command.find(L"\" call"), std::wstring::npos);
    EXPECT_EQ(notification::command.front(), L'"');
    document.set_auto_record(false);
    EXPECT_TRUE(document.auto_record);
    notification::answer = true;
    document.set_auto_record(false);
    EXPECT_FALSE(document.auto_record);
    document.set_auto_record(true);
    EXPECT_TRUE(document.auto_record);
    EXPECT_EQ(notification::stops, 2);
}

}  // namespace
