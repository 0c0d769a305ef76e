#include "platform/device/file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>

#include <filesystem>

#include "tests/support/other_volume.h"
#include "tests/support/temp_device.h"

namespace {

namespace fs = std::filesystem;
using platform::FILE_ATTRIBUTE_DIRECTORY;
using platform::FindData;

std::vector<std::wstring> search(const std::wstring& pattern,
                                 std::vector<FindData>* found = nullptr) {
    std::vector<std::wstring> names;
    platform::FileSearch s;
    FindData d;
    for (bool ok = s.first(pattern, &d); ok; ok = s.next(&d)) {
        names.push_back(d.name);
        if (found)
            found->push_back(d);
    }
    return names;
}

class FileSystem : public ::testing::Test {
  protected:
    test::TempDevice device;
};

TEST(MaskMatches, WildcardsWithoutRegardToCase) {
    struct Case {
        const wchar_t* mask;
        const wchar_t* name;
        bool matches;
    };
    const std::vector<Case> cases = {
        {L"*.lng", L"English.LNG", true},
        {L"*.lng", L"English.lngx", false},
        {L"*.lng", L"lng", false},
        {L"Rec??.mp3", L"rec01.MP3", true},
        {L"Rec??.mp3", L"rec1.mp3", false},
        {L"*", L"anything", true},
        {L"*.*", L"no dot", true},
        {L"a*b*c", L"aXXbYbc", true},
        {L"a*b", L"abba", false},
        {L"*a*", L"bab", true},
        {L"do_not_search", L"Music", false},
        {L"ПРИВЕТ.*", L"привет.txt", true},
        {L"x", L"X", true},
        {L"?", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::mask_matches(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
}

TEST_F(FileSystem, SearchFiltersByMaskAndTellsFoldersFromFiles) {
    test::write_host_file(device.host("Windows/English.LNG"), "e");
    test::write_host_file(device.host("Windows/deutsch.lng"), "de");
    test::write_host_file(device.host("Windows/readme.txt"), "r");
    fs::create_directories(device.host("Windows/Old.lng"));
    std::vector<FindData> found;
    EXPECT_EQ(search(L"\\WINDOWS\\*.lng", &found),
              (std::vector<std::wstring>{L"deutsch.lng", L"English.LNG", L"Old.lng"}));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1].size, 1u);
    EXPECT_FALSE(found[1].attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(found[2].attributes & FILE_ATTRIBUTE_DIRECTORY);
    // Without wildcards: the one entry of that name, in any case.
    FindData d;
    ASSERT_TRUE(platform::find_file(L"\\windows\\README.TXT\\", &d));
    EXPECT_EQ(d.name, L"readme.txt");
    EXPECT_FALSE(platform::find_file(L"\\Windows\\missing.txt", &d));
    EXPECT_EQ(platform::last_error(), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(search(L"\\No Such Folder\\*").empty());
    EXPECT_EQ(platform::last_error(), platform::ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(search(L"\\..\\*").empty());
}

TEST_F(FileSystem, SymbolicLinksAreFilesSoALoopEndsAtOnce) {
    fs::create_directories(device.host("Temp/real"));
    test::write_host_file(device.host("Temp/real/a.txt"), "abc");
    fs::create_directory_symlink(device.host("Temp"), device.host("Temp/real/loop"));
    fs::create_symlink(device.host("Temp/real/a.txt"), device.host("Temp/real/alias.txt"));
    std::vector<FindData> found;
    EXPECT_EQ(search(L"\\Temp\\real\\*", &found),
              (std::vector<std::wstring>{L"a.txt", L"alias.txt", L"loop"}));
    for (const FindData& d : found) EXPECT_FALSE(d.attributes & FILE_ATTRIBUTE_DIRECTORY) << d.name;
    EXPECT_EQ(found[1].size, 3u);
}

TEST_F(FileSystem, TimesAreLocalWithSubSecondPrecision) {
    const char* old_tz = getenv("TZ");
    std::string saved = old_tz ? old_tz : "";
    setenv("TZ", "EST5", 1);  // five hours behind UTC, no summer time
    tzset();
    test::write_host_file(device.host("Temp/t.txt"), "x");
    // 2020-06-15 12:34:56.789 UTC
    const time_t utc = 1592224496;
    timespec times[2] = {{utc, 789000000}, {utc, 789000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, device.host("Temp/t.txt").c_str(), times, 0), 0);
    FindData d;
    bool found = platform::find_file(L"\\Temp\\t.txt", &d);
    if (old_tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_TRUE(found);
    const std::uint64_t expected =
        (static_cast<std::uint64_t>(utc) - 5 * 3600 + 11644473600ULL) * 10000000ULL + 7890000;
    EXPECT_EQ(d.modified, expected);
}

TEST_F(FileSystem, DeleteAndCreateDirectory) {
    test::write_host_file(device.host("Temp/x.txt"), "x");
    EXPECT_FALSE(platform::delete_file(L"\\Temp"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_ACCESS_DENIED);
    EXPECT_TRUE(platform::delete_file(L"\\temp\\X.TXT"));
    EXPECT_FALSE(fs::exists(device.host("Temp/x.txt")));
    EXPECT_FALSE(platform::delete_file(L"\\Temp\\x.txt"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(platform::create_directory(L"\\Temp\\New\\"));
    EXPECT_TRUE(fs::is_directory(device.host("Temp/New")));
    EXPECT_FALSE(platform::create_directory(L"\\TEMP\\new"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(platform::create_directory(L"\\Temp\\a\\b"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(platform::create_directory(L"\\"));
}

class Cards : public FileSystem {
  protected:
    void SetUp() override {
        fs::create_directories(device.host("cards/small"));
        fs::create_directories(device.host("cards/big"));
        device.write_device_ini(
            "[card]\nfolder = cards/small\ncapacity = 1000000\nfree = 400000\n"
            "[card]\nname = Gone\nfolder = cards/missing\n"
            "[card]\nname = Big\nfolder = cards/big\n");
    }
};

TEST_F(Cards, OnlyCardsWhoseFoldersExistAreListed) {
    EXPECT_EQ(platform::storage_cards(), (std::vector<std::wstring>{L"Storage Card", L"Big"}));
    std::vector<FindData> found;
    std::vector<std::wstring> root = search(L"\\*", &found);
    for (const FindData& d : found) {
        bool card = d.name == L"Storage Card" || d.name == L"Big";
        EXPECT_EQ(d.attributes & platform::FILE_ATTRIBUTE_TEMPORARY,
                  card ? platform::FILE_ATTRIBUTE_TEMPORARY : 0u)
            << d.name;
    }
    EXPECT_NE(std::find(root.begin(), root.end(), L"Big"), root.end());
    EXPECT_EQ(std::find(root.begin(), root.end(), L"Gone"), root.end());
    FindData d;
    EXPECT_TRUE(platform::find_file(L"\\storage card", &d));
    EXPECT_TRUE(d.attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(Cards, SpaceIsThatOfTheVolumeThatHoldsThePath) {
    struct statvfs host;
    ASSERT_EQ(statvfs(device.root().c_str(), &host), 0);
    const std::uint64_t host_total = static_cast<std::uint64_t>(host.f_blocks) * host.f_frsize;
    struct Case {
        const wchar_t* path;
        bool ok;
        std::uint64_t total;  // 0: the host volume's
        std::uint64_t free;   // 0: not checked
    };
    const std::vector<Case> cases = {
        {L"\\Storage Card\\", true, 1000000, 400000},
        {L"\\Storage Card\\Music\\x.mp3", true, 1000000, 400000},
        {L"\\Big", true, 0, 0},
        {L"\\My Documents", true, 0, 0},
        {L"\\Gone", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        std::uint64_t free = 0, total = 0, all_free = 0;
        ASSERT_EQ(platform::disk_free_space(c.path, &free, &total, &all_free), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(total, c.total ? c.total : host_total);
        if (c.free) {
            EXPECT_EQ(free, c.free);
        }
        EXPECT_LE(free, total);
    }
}

class Move : public FileSystem {};

TEST_F(Move, NeverReplacesAnExistingTarget) {
    test::write_host_file(device.host("My Documents/a.mp3"), "first");
    test::write_host_file(device.host("My Documents/b.mp3"), "second");
    EXPECT_FALSE(platform::move_file(L"\\My Documents\\a.mp3", L"\\My Documents\\B.MP3"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(test::read_host_file(device.host("My Documents/a.mp3")), "first");
    EXPECT_EQ(test::read_host_file(device.host("My Documents/b.mp3")), "second");
    EXPECT_FALSE(platform::move_file(L"\\My Documents\\missing.mp3", L"\\My Documents\\c.mp3"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(platform::move_file(L"\\My Documents\\a.mp3", L"\\No Folder\\c.mp3"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_PATH_NOT_FOUND);
}

TEST_F(Move, RenamesAndChangesTheCaseOfAName) {
    test::write_host_file(device.host("My Documents/a.mp3"), "first");
    EXPECT_TRUE(platform::move_file(L"\\My Documents\\a.mp3", L"\\My Documents\\c.mp3"));
    EXPECT_EQ(test::read_host_file(device.host("My Documents/c.mp3")), "first");
    EXPECT_TRUE(platform::move_file(L"\\My Documents\\c.mp3", L"\\My Documents\\C.mp3"));
    EXPECT_TRUE(fs::exists(device.host("My Documents/C.mp3")));
    EXPECT_FALSE(fs::exists(device.host("My Documents/c.mp3")));
}

class MoveAcrossVolumes : public FileSystem {
  protected:
    void SetUp() override {
        if (card.folder().empty())
            GTEST_SKIP() << "no second file system on this host";
        device.write_device_ini("[card]\nfolder = " + card.folder() + "\n");
        std::string big(200000, 'x');
        for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
        content = big;
        test::write_host_file(device.host("My Documents/rec.mp3"), content);
        timespec times[2] = {{1500000000, 123456789}, {1500000000, 123456789}};
        ASSERT_EQ(utimensat(AT_FDCWD, device.host("My Documents/rec.mp3").c_str(), times, 0), 0);
    }
    test::OtherVolumeFolder card{fs::temp_directory_path().string()};
    std::string content;
};

TEST_F(MoveAcrossVolumes, CopiesKeepsTheTimeAndDeletesTheSource) {
    ASSERT_TRUE(platform::move_file(L"\\My Documents\\rec.mp3", L"\\Storage Card\\rec.mp3"));
    EXPECT_FALSE(fs::exists(device.host("My Documents/rec.mp3")));
    EXPECT_EQ(test::read_host_file(card.folder() + "/rec.mp3"), content);
    struct stat st;
    ASSERT_EQ(stat((card.folder() + "/rec.mp3").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
}

TEST_F(MoveAcrossVolumes, ExistingTargetOnTheOtherVolumeIsKept) {
    test::write_host_file(card.folder() + "/rec.mp3", "older");
    EXPECT_FALSE(platform::move_file(L"\\My Documents\\rec.mp3", L"\\Storage Card\\REC.mp3"));
    EXPECT_EQ(platform::last_error(), platform::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(test::read_host_file(card.folder() + "/rec.mp3"), "older");
    EXPECT_EQ(test::read_host_file(device.host("My Documents/rec.mp3")), content);
}

TEST_F(MoveAcrossVolumes, FailedCopyLeavesTheSourceAndNoPartialTarget) {
    // A file-size limit makes the copy's writes fail part way.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    small.rlim_cur = 65536;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool moved = platform::move_file(L"\\My Documents\\rec.mp3", L"\\Storage Card\\rec.mp3");
    std::uint32_t error = platform::last_error();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(moved);
    EXPECT_NE(error, platform::ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(card.folder() + "/rec.mp3"));
    EXPECT_EQ(test::read_host_file(device.host("My Documents/rec.mp3")), content);
}

}  // namespace
