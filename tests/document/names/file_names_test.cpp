#include "document/names/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/files/file.h"
#include "core/paths/path_text.h"
#include "platform/device/device_fs.h"
#include "platform/text/utf8.h"
#include "tests/support/temp_device.h"

namespace {

class FileNames : public ::testing::Test {
  protected:
    void touch(const std::wstring& path) {
        File file(path, FILE_CREATE);
        ASSERT_TRUE(file.is_open());
        ASSERT_EQ(file.write("x", 1), 1u);
    }
    test::TempDevice device_;
};

TEST_F(FileNames, ForbiddenCharactersBecomeBlanksAndTakenNamesGetNumbers) {
    const std::wstring folder = L"\\Storage Card\\Notes";
    std::filesystem::create_directories(device_.host("card/Notes"));
    device_.write_device_ini("[card]\nfolder = card\n");
    EXPECT_EQ(make_file_name(folder, L"a:b", L"mp3"), L"\\Storage Card\\Notes\\a b.mp3");
    touch(L"\\Storage Card\\Notes\\a b.mp3");
    EXPECT_EQ(make_file_name(folder, L"a:b", L"mp3"), L"\\Storage Card\\Notes\\a b~1.mp3");
    touch(L"\\Storage Card\\Notes\\a b~1.mp3");
    EXPECT_EQ(make_file_name(folder + L"\\", L"a:b", L"mp3"), L"\\Storage Card\\Notes\\a b~2.mp3");
}

TEST_F(FileNames, NamesNeverLeaveTheirFolder) {
    struct Case {
        std::wstring name, file;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {L"<>:\"/\\|?*", L"         .mp3"},
        {L"/..", L" ...mp3"},
        {L"..\\..\\Windows\\x", L"   .. Windows x.mp3"},
        {std::wstring(L"a\nb\rc\td") + wchar_t(0) + L"e" + wchar_t(0x1B) + wchar_t(0x7F), L"a b c d e  .mp3"},
        {L"Иван Петров", L"Иван Петров.mp3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::wstring path = make_file_name(L"\\My Documents\\R", c.name, L"mp3");
        EXPECT_EQ(path, L"\\My Documents\\R\\" + c.file);
        EXPECT_EQ(os::folder_part(path), L"\\My Documents\\R\\");
    }
}

TEST_F(FileNames, NoNameMakesAHiddenFile) {
    // A name starting with dots would hide the recording on the host.
    struct Case {
        std::wstring name, file;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {L".", L" .mp3"},
        {L"...", L"   .mp3"},
        {L". .", L"  ..mp3"},
        {L"  ", L"  .mp3"},
        {L"", L" .mp3"},
        {L".bashrc", L" bashrc.mp3"},
        {L"a.b.", L"a.b..mp3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::wstring path = make_file_name(L"\\My Documents\\R", c.name, L"mp3");
        EXPECT_EQ(path, L"\\My Documents\\R\\" + c.file);
        EXPECT_NE(os::file_name(path)[0], L'.');
    }
}

TEST_F(FileNames, LongNamesAreCut) {
    // 25 characters of folder and separator, 4 of extension: a name of 231
    // characters makes a path of 260, and 10 are cut.
    const std::wstring folder = L"\\My Documents\\My Tallumo";
    const std::wstring name(231, L'n');
    const std::wstring path = make_file_name(folder, name, L"mp3");
    EXPECT_EQ(path.size(), 250u);
    EXPECT_EQ(path, folder + L"\\" + std::wstring(221, L'n') + L".mp3");
    EXPECT_EQ(make_file_name(folder, std::wstring(300, L'n'), L"mp3").size(), 250u);
    EXPECT_EQ(make_file_name(std::wstring(300, L'f'), L"name", L"mp3"),
              std::wstring(300, L'f') + L"\\ .mp3");
}

TEST_F(FileNames, ALongCyrillicNameStillMakesAFile) {
    // 200 Cyrillic letters are 400 bytes of UTF-8: more than one host file name holds.
    const std::wstring folder = L"\\My Documents\\My Tallumo";
    std::filesystem::create_directories(device_.host("My Documents/My Tallumo"));
    const std::wstring name(200, L'Ж');
    const std::wstring path = make_file_name(folder, name, L"mp3");
    const std::string host_name = platform::to_utf8(os::file_name(path));
    EXPECT_LE(host_name.size(), 255u - 8u);
    EXPECT_EQ(os::file_name(path).substr(0, 10), std::wstring(10, L'Ж'));
    EXPECT_EQ(os::extension(path), L"mp3");
    File file(path, FILE_CREATE);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.write("x", 1), 1u);
    // The number still fits behind the cut name.
    const std::wstring second = make_file_name(folder, name, L"mp3");
    EXPECT_NE(second, path);
    EXPECT_TRUE(File(second, FILE_CREATE).is_open());
}

TEST(FileNamesText, AudioFiles) {
    // clang-format off
    const std::vector<std::pair<std::wstring, bool>> cases = {
        {L"X.MP3", true},
        {L"x.Wav", true},
        {L"\\a\\b.mp3", true},
        {L"x.mp4", false},
        {L"mp3", false},
        {L".mp", false},
        {L".mp3", true},
        {L"", false},
        {L"x.ogg", false},
        {L"xmp3", false},
    };
    // clang-format on
    for (const auto& [path, audio] : cases)
        EXPECT_EQ(is_audio_file(path), audio) << std::string(path.begin(), path.end());
}

TEST(FileNamesText, MainMemory) {
    EXPECT_TRUE(is_in_main_memory(L"\\My Documents\\My Tallumo\\a.mp3"));
    EXPECT_TRUE(is_in_main_memory(L"\\My Documents"));
    EXPECT_FALSE(is_in_main_memory(L"\\my documents\\a.mp3"));
    EXPECT_FALSE(is_in_main_memory(L"\\My Doc"));
    EXPECT_FALSE(is_in_main_memory(L"\\Storage Card\\My Documents\\a.mp3"));
}

}  // namespace
