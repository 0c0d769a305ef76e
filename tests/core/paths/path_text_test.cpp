#include "core/paths/path_text.h"

#include <gtest/gtest.h>

#include "tests/support/temp_device.h"

namespace {

struct Split {
    std::wstring path;
    std::wstring without_trailing, folder, file, parent, ext, stripped, base;
};

TEST(PathText, TakingPathsApart) {
    // clang-format off
    const std::vector<Split> cases = {
        {L"\\", L"", L"\\", L"", L"", L"", L"\\", L""},
        {L"", L"", L"", L"", L"", L"", L"", L""},
        {L"name", L"name", L"", L"name", L"", L"", L"name", L"name"},
        {L"\\a\\b\\c.mp3", L"\\a\\b\\c.mp3", L"\\a\\b\\", L"c.mp3", L"\\a\\b\\", L"mp3", L"\\a\\b\\c", L"c"},
        {L"\\a\\b\\c\\", L"\\a\\b\\c", L"\\a\\b\\c\\", L"", L"\\a\\b\\", L"", L"\\a\\b\\c\\", L""},
        {L"\\a\\b//", L"\\a\\b/", L"\\a\\b//", L"", L"\\a\\b/", L"", L"\\a\\b//", L""},
        {L"/x/y.tar.gz", L"/x/y.tar.gz", L"/x/", L"y.tar.gz", L"/x/", L"gz", L"/x/y.tar", L"y.tar"},
        {L"\\a/b\\c", L"\\a/b\\c", L"\\a/b\\", L"c", L"\\a/b\\", L"", L"\\a/b\\c", L"c"},
        {L".hidden", L".hidden", L"", L".hidden", L"", L"hidden", L"", L""},
        {L"\\dir.d\\file", L"\\dir.d\\file", L"\\dir.d\\", L"file", L"\\dir.d\\", L"", L"\\dir.d\\file", L"file"},
        {L"\\a\\b.", L"\\a\\b.", L"\\a\\", L"b.", L"\\a\\", L"", L"\\a\\b", L"b"},
    };
    // clang-format on
    for (const Split& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(os::without_trailing_slash(c.path), c.without_trailing);
        EXPECT_EQ(os::folder_part(c.path), c.folder);
        EXPECT_EQ(os::file_name(c.path), c.file);
        EXPECT_EQ(os::parent_folder(c.path), c.parent);
        EXPECT_EQ(os::extension(c.path), c.ext);
        EXPECT_EQ(os::strip_extension(c.path), c.stripped);
        EXPECT_EQ(os::base_name(c.path), c.base);
    }
}

TEST(PathText, JoinPath) {
    const std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> cases = {
        {L"\\a", L"b", L"\\a\\b"},
        {L"\\a\\", L"b", L"\\a\\b"},
        {L"\\a/", L"b", L"\\a\\b"},
        {L"", L"b", L"b"},
        {L"\\", L"b", L"\\b"},
        {L"%my_documents%", L"My Tallumo", L"%my_documents%\\My Tallumo"},
    };
    for (const auto& [folder, name, joined] : cases) EXPECT_EQ(os::join_path(folder, name), joined);
}

TEST(PathText, SamePath) {
    const std::vector<std::tuple<std::wstring, std::wstring, bool>> cases = {
        {L"\\My Documents\\", L"\\my documents", true},
        {L"%my_documents%/x", L"\\MY DOCUMENTS\\X", true},
        {L"%app_path%", L"\\Program Files\\Vellomir\\", true},
        {L"\\Über", L"\\über", true},
        {L"\\a\\b", L"\\a\\c", false},
        {L"\\a\\\\", L"\\a", false},  // only one trailing separator goes
        {L"", L"", true},
    };
    for (const auto& [a, b, same] : cases)
        EXPECT_EQ(os::same_path(a, b), same) << std::string(a.begin(), a.end());
}

TEST(PathText, IsInsideEndsAtASeparator) {
    const std::vector<std::tuple<std::wstring, std::wstring, bool>> cases = {
        {L"\\Storage Card", L"\\Storage Card", true},
        {L"\\Storage Card", L"\\Storage Card\\x.mp3", true},
        {L"\\Storage Card", L"\\storage card/x.mp3", true},
        {L"\\Storage Card\\", L"\\Storage Card\\x.mp3", true},
        {L"\\Storage Card\\", L"\\Storage Card", false},  // the path's text is shorter
        {L"\\Storage Card", L"\\Storage Card2", false},
        {L"\\Storage Card", L"\\Storage Card2\\x", false},
        {L"\\Program Files\\Vellomir", L"\\Program Files\\Vellomir2\\x", false},
        {L"%my_documents%", L"%my_documents%/a", true},
        {L"\\", L"\\anything", true},
        {L"\\My Documents", L"\\Temp", false},
    };
    for (const auto& [folder, path, inside] : cases)
        EXPECT_EQ(os::is_inside(folder, path), inside)
            << std::string(folder.begin(), folder.end()) << " / "
            << std::string(path.begin(), path.end());
}

TEST(PathText, PathRootIsTheMountThatHoldsThePath) {
    test::TempDevice device;
    device.write_device_ini("[card]\nfolder = /media/one\n[card]\nfolder = /media/two\n");
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"\\Storage Card\\My Documents\\My Tallumo\\a.mp3", L"\\Storage Card\\"},
        {L"/storage card/x", L"\\Storage Card\\"},
        {L"\\Storage Card", L"\\Storage Card\\"},
        {L"\\Storage Card2\\x", L"\\Storage Card2\\"},
        {L"\\Storage Card3\\x", L"\\"},
        {L"%my_documents%/My Tallumo", L"\\"},
        {L"\\", L"\\"},
        {L"\\..\\x", L""},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(os::path_root(path), root) << std::string(path.begin(), path.end());
}

}  // namespace
