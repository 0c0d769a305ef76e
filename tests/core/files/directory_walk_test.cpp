#include "core/files/directory_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "tests/support/log_switch.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;

// Records what it is told; answers false for the paths named in refuse.
class Recorder : public DirectoryVisitor {
  public:
    std::vector<std::wstring> seen;  // "F path" or "D path"
    std::set<std::wstring> refuse;
    bool on_file(const std::wstring& path) override {
        seen.push_back(L"F " + path);
        return refuse.count(path) == 0;
    }
    bool on_folder(const std::wstring& path) override {
        seen.push_back(L"D " + path);
        return refuse.count(path) == 0;
    }
};

class Walk : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* file :
             {"Langs/English.LNG", "Langs/deutsch.lng", "Langs/notes.txt", "Langs/Extra/Suomi.lng",
              "Langs/Extra/Deep/x.lng", "Langs/More/a.lng", "Langs/More/b.lng"})
            test::write_host_file(device.host(file), "x");
    }
    test::TempDevice device;
};

TEST_F(Walk, MasksAndRecursion) {
    struct Case {
        const char* name;
        const wchar_t* file_mask;
        const wchar_t* folder_mask;
        bool recursive;
        std::vector<std::wstring> seen;
    };
    // The language files of \Langs, then of every folder below it, in the walk's order.
    const std::vector<std::wstring> top_languages = {L"F \\Langs\\deutsch.lng",
                                                     L"F \\Langs\\English.LNG"};
    const std::vector<std::wstring> all_languages = {
        L"F \\Langs\\deutsch.lng", L"F \\Langs\\English.LNG",
        L"D \\Langs\\Extra",       L"F \\Langs\\Extra\\Suomi.lng",
        L"D \\Langs\\Extra\\Deep", L"F \\Langs\\Extra\\Deep\\x.lng",
        L"D \\Langs\\More",        L"F \\Langs\\More\\a.lng",
        L"F \\Langs\\More\\b.lng"};
    // clang-format off
    const std::vector<Case> cases = {
        {"language files only", L"*.lng", L"do_not_search", true, top_languages},
        {"one level", L"*.txt", L"*", false, {L"F \\Langs\\notes.txt", L"D \\Langs\\Extra", L"D \\Langs\\More"}},
        {"recursive", L"*.lng", L"*", true, all_languages},
        {"folder mask", L"nothing", L"m*", true, {L"D \\Langs\\More"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        EXPECT_TRUE(os::walk_directory(r, L"\\Langs", c.file_mask, c.folder_mask, c.recursive));
        EXPECT_EQ(r.seen, c.seen);
    }
}

TEST_F(Walk, FalseStopsOnlyTheFolderWhereItWasGiven) {
    Recorder r;
    r.refuse = {L"/Langs\\Extra\\Suomi.lng"};
    os::walk_directory(r, L"%app_path%/../Langs", L"*.lng", L"*", true);  // refused path: nothing
    EXPECT_TRUE(r.seen.empty());
    os::walk_directory(r, L"/Langs", L"*.lng", L"*", true);
    EXPECT_EQ(r.seen, (std::vector<std::wstring>{L"F /Langs\\deutsch.lng", L"F /Langs\\English.LNG",
                                                 L"D /Langs\\Extra", L"F /Langs\\Extra\\Suomi.lng",
                                                 L"D /Langs\\More", L"F /Langs\\More\\a.lng",
                                                 L"F /Langs\\More\\b.lng"}));
    // False for a folder ends that folder's walk (its later siblings too).
    Recorder folders;
    folders.refuse = {L"\\Langs\\Extra"};
    os::walk_directory(folders, L"\\Langs", L"do_not_search", L"*", true);
    EXPECT_EQ(folders.seen, std::vector<std::wstring>{L"D \\Langs\\Extra"});
}

TEST_F(Walk, MissingFolderAndLinkLoopEndQuietly) {
    fs::create_directory_symlink(device.host("Langs"), device.host("Langs/More/loop"));
    Recorder r;
    EXPECT_TRUE(os::walk_directory(r, L"\\Langs\\More", L"*", L"*", true));
    EXPECT_EQ(r.seen,
              (std::vector<std::wstring>{L"F \\Langs\\More\\a.lng", L"F \\Langs\\More\\b.lng",
                                         L"F \\Langs\\More\\loop"}));
    Recorder none;
    EXPECT_TRUE(os::walk_directory(none, L"\\Nowhere", L"*", L"*", true));
    EXPECT_TRUE(none.seen.empty());
}

class Drives : public ::testing::Test {
  protected:
    test::TempDevice device;
};

TEST_F(Drives, OffersLargeCardsAndSkipsSmallOnesAndTheDocumentsCard) {
    for (const char* folder : {"c/docs", "c/tiny", "c/exact", "c/large", "c/plain"})
        fs::create_directories(device.host(folder));
    device.write_device_ini(
        "[card]\nname = My Documents\nfolder = c/docs\ncapacity = 4000000000\n"
        "[card]\nname = Tiny\nfolder = c/tiny\ncapacity = 999999\n"
        "[card]\nname = Exact\nfolder = c/exact\ncapacity = 1000000\n"
        "[card]\nname = Large\nfolder = c/large\ncapacity = 1000001\n"
        "[card]\nname = Missing\nfolder = c/missing\n"
        "[card]\nname = Plain\nfolder = c/plain\n");
    test::LogSwitch log(device);
    log.set(1);
    Recorder r;
    EXPECT_TRUE(os::find_drives(r));
    EXPECT_EQ(r.seen, (std::vector<std::wstring>{L"D \\Large", L"D \\Plain"}));
    EXPECT_EQ(log.text(),
              L"find_drives: mydoc={\\My Documents}\n"
              L"skipping result={\\My Documents}\n"
              L"skipping result={\\Tiny}\n"
              L"skipping result={\\Exact}\n"
              L"returning result={\\Large}\n"
              L"returning result={\\Plain}\n");
    Recorder first_only;
    first_only.refuse = {L"\\Large"};
    os::find_drives(first_only);
    EXPECT_EQ(first_only.seen, std::vector<std::wstring>{L"D \\Large"});
}

TEST_F(Drives, NoCardsNoCalls) {
    Recorder r;
    EXPECT_TRUE(os::find_drives(r));
    EXPECT_TRUE(r.seen.empty());
}

}  // namespace
