#include "core/paths/path_macros.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PathMacros, ExpandOnlyAtTheStart) {
    // clang-format off
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"%app_full_name%", L"\\Program Files\\Vellomir\\Vellomir.exe"},
        {L"%app_path%", L"\\Program Files\\Vellomir"},
        {L"%app_path%/skins/bin/splash.skin", L"\\Program Files\\Vellomir\\skins\\bin\\splash.skin"},
        {L"%app_name%.txt", L"Vellomir.exe.txt"},
        {L"%my_documents%", L"\\My Documents"},
        {L"%my_documents%/My Tallumo/", L"\\My Documents\\My Tallumo\\"},
        {L"%windows%/Tmail.exe", L"\\Windows\\Tmail.exe"},
        {L"%startup%", L"\\Windows\\StartUp"},
        {L"%programs%", L"\\Windows\\Start Menu\\Programs"},
        {L"%start_menu%", L"\\Windows\\Start Menu"},
        {L"%program_files%/x", L"\\Program Files\\x"},
        {L"/Temp/", L"\\Temp\\"},
        {L"\\a/b\\c/", L"\\a\\b\\c\\"},
        {L"", L""},
        {L"x/%app_path%", L"x\\%app_path%"},  // not at the start: text
        {L"%APP_PATH%/x", L"%APP_PATH%\\x"},  // case-sensitive
        {L"%unknown%/x", L"%unknown%\\x"},
        {L"%app_path", L"%app_path"},
        {L"%my_documents%%windows%", L"\\My Documents%windows%"},
    };
    // clang-format on
    for (const auto& [path, expanded] : cases) {
        EXPECT_EQ(os::expand_path(path), expanded);
        EXPECT_EQ(os::native_path(path), expanded);
    }
}

TEST(PathMacros, SpecialFolders) {
    EXPECT_EQ(os::get_special_folder(os::CSIDL_PERSONAL), L"\\My Documents");
    EXPECT_EQ(os::get_special_folder(os::CSIDL_WINDOWS), L"\\Windows");
    EXPECT_EQ(os::get_special_folder(9999), L"");
    EXPECT_EQ(os::get_app_path(), L"\\Program Files\\Vellomir\\Vellomir.exe");
}

}  // namespace
