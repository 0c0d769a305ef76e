#include "platform/registry/registry_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/device_fs.h"
#include "platform/text/utf8.h"
#include "tests/platform/registry/registry_values.h"
#include "tests/support/temp_device.h"
#include "tests/support/test_clock.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
using platform::RegistryValue;

const RegistryRoot kUser = RegistryRoot::current_user;

using test::number;
using test::raw;
using test::text;

struct Entry {
    RegistryRoot root;
    std::wstring key;
    std::wstring name;
    RegistryValue value;
};

// Values that exercise every form of the file: texts outside ASCII, every
// character that needs an escape, raw bytes, numbers and the default value.
std::vector<Entry> tricky_entries() {
    // clang-format off
    return {
        {kUser, L"Software\\DORV", L"Log", number(1)},
        {kUser, L"Software\\DORV\\Vellomir", L"", text(L"default")},
        {kUser, L"Software\\DORV\\Vellomir", L"LastPath", text(L"\\My Documents\\My Tallumo\\Grüße Привет 录音 𝄞.mp3")},
        {kUser, L"Software\\DORV\\Vellomir", L"quote\"and\\slash", text(L"line\nbreak\ttab\r\x01\x7f\x85 \x2028 \"q\" \\u{41} end ")},
        {kUser, L"Software\\DORV\\Vellomir", L"Volume", number(0xFFFFFFFFu)},
        {kUser, L"Software\\DORV\\Vellomir", L"empty", text(L"")},
        {kUser, L"Software\\DORV\\Vellomir", L"no terminator", raw(1, std::string("a\0b\0", 4))},
        {kUser, L"Software\\DORV\\Vellomir", L"odd", raw(1, std::string("a\0b", 3))},
        {kUser, L"Software\\DORV\\Vellomir", L"lone surrogate", raw(1, std::string("\x00\xD8\0\0", 4))},
        {kUser, L"Software\\DORV\\Vellomir", L"binary", raw(3, std::string("\0\xff\x10", 3))},
        {kUser, L"Software\\DORV\\Vellomir", L"nothing", raw(0, "")},
        {kUser, L"Software\\DORV\\Vellomir", L"short dword", raw(4, "ab")},
        {RegistryRoot::local_machine, L"SOFTWARE\\Microsoft\\Shell\\Keys\\40C1", L"Name", text(L"Button 1")},
        {RegistryRoot::local_machine, L"SOFTWARE\\Ключ ]\\u{41}\\x\x7f", L"@", text(L"at")},
        {RegistryRoot::classes_root, L"u{41}\\ends with space ", L"", number(0)},
        {RegistryRoot::users, L"Default\\Control\x01Key", L"x", text(L"𝄞")},
    };
    // clang-format on
}

void write_all(RegistryStore& store, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) ASSERT_TRUE(store.set_value(e.root, e.key, e.name, e.value));
}

void expect_all(RegistryStore& store, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        RegistryValue v;
        EXPECT_TRUE(store.get_value(e.root, e.key, e.name, &v))
            << std::string(e.name.begin(), e.name.end());
        EXPECT_EQ(v.type, e.value.type);
        EXPECT_EQ(v.data, e.value.data);
    }
}

TEST(RegistryStoreTest, PersistenceRoundTrip) {
    test::TempDevice device;
    RegistryStore writer;
    write_all(writer, tricky_entries());
    ASSERT_TRUE(writer.create_key(kUser, L"Software\\Empty\\Leaf"));
    ASSERT_TRUE(writer.flush());

    RegistryStore reader;
    expect_all(reader, tricky_entries());
    EXPECT_TRUE(reader.key_exists(kUser, L"software\\empty\\LEAF"));
    EXPECT_TRUE(reader.problems().empty());

    // A person can read it: texts outside ASCII stand as they are.
    std::string file = test::read_host_file(RegistryStore::file_path());
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\DORV]\n\"Log\"=dword:00000001\n"),
              std::string::npos);
    EXPECT_NE(file.find("Grüße Привет 录音 𝄞.mp3\""), std::string::npos);
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Empty\\Leaf]"), std::string::npos);

    // Reading and writing it again changes nothing.
    ASSERT_TRUE(reader.set_value(kUser, L"Software\\DORV", L"Log", number(2)));
    ASSERT_TRUE(reader.set_value(kUser, L"Software\\DORV", L"Log", number(1)));
    EXPECT_EQ(test::read_host_file(RegistryStore::file_path()), file);
}

TEST(RegistryStoreTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    test::TempDevice device;
    RegistryStore store;
    ASSERT_TRUE(store.set_value(kUser, L"Software\\DORV", L"Format", text(L"a")));
    ASSERT_TRUE(store.set_value(kUser, L"SOFTWARE\\dorv", L"FORMAT", text(L"b")));
    ASSERT_TRUE(store.set_value(kUser, L"software\\ÄÖ", L"x", text(L"c")));
    RegistryValue v;
    ASSERT_TRUE(store.get_value(kUser, L"Software\\äö", L"X", &v));
    std::vector<std::wstring> names;
    ASSERT_TRUE(store.subkeys(kUser, L"software", &names));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"DORV", L"ÄÖ"}));
    ASSERT_TRUE(store.get_value(kUser, L"Software\\DORV", L"format", &v));
    EXPECT_EQ(v, text(L"b"));
    // Separators on the ends or doubled name the same key.
    EXPECT_TRUE(store.get_value(kUser, L"\\Software\\\\DORV\\", L"Format", &v));
    // A name of more than 255 characters is refused.
    EXPECT_FALSE(store.create_key(kUser, L"Software\\" + std::wstring(256, L'k')));
    EXPECT_TRUE(store.create_key(kUser, L"Software\\" + std::wstring(255, L'k')));
    // Names are Unicode text, which the file can spell.
    const std::wstring beyond(1, static_cast<wchar_t>(0x110000));
    EXPECT_FALSE(store.create_key(kUser, L"Software\\" + beyond));
    EXPECT_FALSE(store.set_value(kUser, L"Software", beyond, text(L"x")));
    EXPECT_TRUE(store.problems().empty());
}

// Names that the device's file system takes as one are one key and one value in
// the registry, and names it keeps apart stay apart: both follow one case rule.
TEST(RegistryStoreTest, NamesCompareAsDevicePathsDo) {
    struct Case {
        std::wstring created, looked_up;
        bool same;
    };
    const Case cases[] = {
        {L"Kelvin \u212A", L"kelvin k", true},     // the Kelvin sign
        {L"\u2126hm", L"\u03C9hm", true},          // the Ohm sign and omega
        {L"\u0130stanbul", L"istanbul", true},     // capital I with a dot
        {L"\u0100dam", L"\u0101dam", true},        // Latin beyond Latin-1
        {L"\u13A0\u13A1", L"\uAB70\uAB71", true},  // Cherokee
        {L"\u1E9E", L"\u00DF", true},              // capital sharp s
        {L"Stra\u00DFe", L"STRASSE", false},       // one character never becomes two
        {L"\u0131", L"i", false},                  // dotless i
        {L"\uFB01le", L"file", false},             // the fi ligature
        {L"\u03C2", L"\u03C3", false},             // final sigma
    };
    test::TempDevice device;
    RegistryStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.created + L" / " + c.looked_up));
        EXPECT_EQ(platform::same_name(c.created, c.looked_up), c.same);
        ASSERT_TRUE(store.set_value(kUser, L"Names\\" + c.created, c.created, number(1)));
        EXPECT_EQ(store.key_exists(kUser, L"Names\\" + c.looked_up), c.same);
        EXPECT_EQ(store.get_value(kUser, L"Names\\" + c.created, c.looked_up, nullptr), c.same);
    }
}

// Keys nest at most 512 deep, as on the handheld: a deeper key, from a call or
// from a mended file, is refused (and reported with its line), so that no walk
// over the keys can run out of stack.
TEST(RegistryStoreTest, KeysNestAtMost512Deep) {
    auto path_of_depth = [](size_t depth) {
        std::wstring path = L"k";
        for (size_t i = 1; i < depth; ++i) path += L"\\k";
        return path;
    };
    {
        test::TempDevice device;
        RegistryStore store;
        EXPECT_TRUE(store.set_value(kUser, path_of_depth(512), L"v", number(1)));
        EXPECT_FALSE(store.set_value(kUser, path_of_depth(513), L"v", number(1)));
        EXPECT_FALSE(store.create_key(kUser, path_of_depth(513)));
        RegistryStore reader;
        EXPECT_TRUE(reader.get_value(kUser, path_of_depth(512), L"v", nullptr));
        EXPECT_TRUE(reader.problems().empty());
    }
    for (size_t depth : {size_t(513), size_t(200000)}) {
        SCOPED_TRACE(depth);
        test::TempDevice device;
        std::string deep = "[HKEY_USERS";
        for (size_t i = 0; i < depth; ++i) deep += "\\k";
        test::write_host_file(RegistryStore::file_path(),
                              deep + "]\n\"Deep\"=dword:1\n[HKEY_USERS\\a]\n\"v\"=dword:2\n");
        RegistryStore store;
        std::vector<std::string> problems = store.problems();
        ASSERT_EQ(problems.size(), 2u);
        EXPECT_EQ(problems[0].rfind("registry.txt line 1: ", 0), 0u) << problems[0];
        EXPECT_EQ(problems[1].rfind("registry.txt line 2: ", 0), 0u) << problems[1];
        EXPECT_TRUE(store.get_value(RegistryRoot::users, L"a", L"v", nullptr));
        EXPECT_TRUE(store.set_value(RegistryRoot::users, L"a", L"w", number(3)));
    }
}

TEST(RegistryStoreTest, EveryDeviceHasItsOwnRegistry) {
    RegistryStore& store = RegistryStore::instance();
    {
        test::TempDevice first;
        ASSERT_TRUE(store.set_value(kUser, L"Software\\DORV", L"Log", number(1)));
    }
    test::TempDevice second;
    EXPECT_FALSE(store.get_value(kUser, L"Software\\DORV", L"Log", nullptr));
    EXPECT_FALSE(store.key_exists(kUser, L"Software"));
}

TEST(RegistryStoreTest, SubkeysOfAMissingKey) {
    test::TempDevice device;
    RegistryStore store;
    std::vector<std::wstring> names = {L"stale"};
    EXPECT_FALSE(store.subkeys(kUser, L"Software\\Missing", &names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(store.key_exists(kUser, L"Software"));
    // Nothing was written for it.
    EXPECT_EQ(access(RegistryStore::file_path().c_str(), F_OK), -1);
}

TEST(RegistryStoreTest, DeletedValuesAndKeysAreGoneForEveryProcess) {
    test::TempDevice device;
    RegistryStore store;
    const std::wstring key = L"System\\Notifications\\Vellomir.Call";
    ASSERT_TRUE(store.set_value(kUser, key, L"Program", text(L"x")));
    ASSERT_TRUE(store.set_value(kUser, key, L"Flags", number(1)));
    ASSERT_TRUE(store.set_value(kUser, key + L"\\Deeper", L"v", number(2)));
    int calls = 0;
    store.watch(kUser, key, L"Program", [&] { ++calls; });

    EXPECT_TRUE(store.delete_value(kUser, key, L"PROGRAM"));
    EXPECT_FALSE(store.get_value(kUser, key, L"Program", nullptr));
    EXPECT_TRUE(store.get_value(kUser, key, L"Flags", nullptr));
    EXPECT_EQ(store.poll(), 1);
    // What is missing already is no failure and no change.
    EXPECT_TRUE(store.delete_value(kUser, key, L"Program"));
    EXPECT_TRUE(store.delete_value(kUser, L"No\\Such\\Key", L"Program"));
    EXPECT_EQ(store.poll(), 0);

    EXPECT_TRUE(store.delete_key(kUser, L"system\\notifications\\VELLOMIR.CALL"));
    EXPECT_FALSE(store.key_exists(kUser, key));
    EXPECT_FALSE(store.key_exists(kUser, key + L"\\Deeper"));
    EXPECT_TRUE(store.key_exists(kUser, L"System\\Notifications"));
    EXPECT_TRUE(store.delete_key(kUser, key));
    // A root stays.
    EXPECT_FALSE(store.delete_key(kUser, L""));
    EXPECT_FALSE(store.delete_key(kUser, L"\\"));

    RegistryStore other;
    EXPECT_FALSE(other.key_exists(kUser, key));
    EXPECT_TRUE(other.key_exists(kUser, L"System\\Notifications"));
}

TEST(RegistryStoreTest, WatchTellsOncePerChange) {
    test::TempDevice device;
    test::TestClock clock;
    RegistryStore store;
    int calls = 0;
    int other_calls = 0;
    int id = store.watch(kUser, L"System\\State\\Phone", L"Status", [&] { ++calls; });
    store.watch(kUser, L"System\\State\\Phone", L"Other", [&] { ++other_calls; });
    EXPECT_EQ(store.poll(), 0);

    struct Step {
        std::vector<std::uint32_t> writes;  // values written before the poll
        int expected_calls;
    };
    const std::vector<Step> steps = {
        {{1}, 1},     // appears
        {{}, 0},      // nothing new
        {{1}, 0},     // the same data again
        {{2, 3}, 2},  // two changes before one poll
        {{4, 3}, 2},  // back to what it was: still two changes
    };
    for (const Step& step : steps) {
        calls = 0;
        for (std::uint32_t n : step.writes)
            ASSERT_TRUE(store.set_value(kUser, L"System\\State\\Phone", L"status", number(n)));
        store.poll();
        EXPECT_EQ(calls, step.expected_calls);
    }
    EXPECT_EQ(other_calls, 0);

    // A change by another store, as another process would make it, is seen
    // once the poll's interval passed.
    RegistryStore other;
    ASSERT_TRUE(other.set_value(kUser, L"System\\State\\Phone", L"Status", number(9)));
    calls = 0;
    clock.advance(RegistryStore::poll_interval_ms);
    EXPECT_EQ(store.poll(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store.poll(), 0);

    store.unwatch(id);
    ASSERT_TRUE(store.set_value(kUser, L"System\\State\\Phone", L"Status", number(10)));
    EXPECT_EQ(store.poll(), 0);
    EXPECT_EQ(calls, 1);
}

// The program's loop polls on every turn, about 160 times a second while idle.
TEST(RegistryStoreTest, PollLooksAtTheFileOncePerIntervalAndDeliversOwnChangesAtOnce) {
    test::TempDevice device;
    test::TestClock clock;
    RegistryStore store;
    RegistryStore other;
    int calls = 0;
    store.watch(kUser, L"System\\State\\Phone", L"Status", [&] { ++calls; });
    store.poll();
    const unsigned long long before = store.file_looks();
    for (int turn = 0; turn < 1000; ++turn) {
        clock.advance(turn % 10 == 0 ? 1 : 0);
        store.poll();
    }
    // 1000 turns in 100 ms of the clock: at most one look.
    EXPECT_LE(store.file_looks() - before, 1u);

    // Another process's change waits for the interval...
    clock.advance(RegistryStore::poll_interval_ms);
    store.poll();
    ASSERT_TRUE(other.set_value(kUser, L"System\\State\\Phone", L"Status", number(1)));
    clock.advance(RegistryStore::poll_interval_ms - 1);
    EXPECT_EQ(store.poll(), 0);
    clock.advance(1);
    EXPECT_EQ(store.poll(), 1);
    // ...while a change through the store itself comes with the next poll.
    ASSERT_TRUE(store.set_value(kUser, L"System\\State\\Phone", L"Status", number(2)));
    EXPECT_EQ(store.poll(), 1);
    EXPECT_EQ(calls, 2);
    // A tick count that wraps does not stop the looks.
    clock.advance(0xFFFFFE00u);
    store.poll();
    ASSERT_TRUE(other.set_value(kUser, L"System\\State\\Phone", L"Status", number(3)));
    clock.advance(0x100);
    ASSERT_LT(clock.tick_count(), 0x100u);
    EXPECT_EQ(store.poll(), 1);
}

TEST(RegistryStoreTest, CallbacksMayUseTheStore) {
    test::TempDevice device;
    RegistryStore store;
    RegistryValue seen;
    store.watch(kUser, L"a", L"v", [&] {
        EXPECT_TRUE(store.get_value(kUser, L"a", L"v", &seen));
        EXPECT_TRUE(store.set_value(kUser, L"a", L"echo", seen));
    });
    ASSERT_TRUE(store.set_value(kUser, L"a", L"v", number(7)));
    EXPECT_EQ(store.poll(), 1);
    EXPECT_EQ(seen, number(7));
    RegistryValue echo;
    EXPECT_TRUE(store.get_value(kUser, L"a", L"echo", &echo));
    EXPECT_EQ(echo, number(7));
}

TEST(RegistryStoreTest, AnUnwritableDeviceFailsWithoutChangingTheStore) {
    test::TempDevice device;
    RegistryStore store;
    ASSERT_TRUE(store.set_value(kUser, L"a", L"v", number(1)));
    // A folder where the temporary file would go makes every write fail.
    ASSERT_EQ(mkdir((RegistryStore::file_path() + ".tmp").c_str(), 0755), 0);
    EXPECT_FALSE(store.set_value(kUser, L"a", L"v", number(2)));
    EXPECT_FALSE(store.create_key(kUser, L"b"));
    RegistryValue v;
    ASSERT_TRUE(store.get_value(kUser, L"a", L"v", &v));
    EXPECT_EQ(v, number(1));
    EXPECT_FALSE(store.key_exists(kUser, L"b"));
}

// ---- real processes ----

// Runs body in a child process, which ends with 0 when body returns.
pid_t spawn(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(RegistryStoreProcessTest, TwoProcessesBothKeepTheirValues) {
    test::TempDevice device;
    RegistryStore parent;
    ASSERT_TRUE(parent.set_value(kUser, L"Shared", L"parent", number(1)));
    constexpr int kValues = 40;
    auto writer = [](const wchar_t* prefix) {
        return [prefix] {
            RegistryStore store;
            for (int i = 0; i < kValues; ++i) {
                std::wstring name = prefix + std::to_wstring(i);
                if (!store.set_value(kUser, L"Shared", name, number(i)))
                    _exit(1);
                if (!store.set_value(kUser, std::wstring(L"Own\\") + prefix, name, number(i)))
                    _exit(1);
            }
            if (!store.flush())
                _exit(2);
        };
    };
    pid_t a = spawn(writer(L"a"));
    pid_t b = spawn(writer(L"b"));
    ASSERT_EQ(wait_for(a), 0);
    ASSERT_EQ(wait_for(b), 0);
    for (const wchar_t* prefix : {L"a", L"b"}) {
        for (int i = 0; i < kValues; ++i) {
            std::wstring name = prefix + std::to_wstring(i);
            RegistryValue v;
            ASSERT_TRUE(parent.get_value(kUser, L"Shared", name, &v));
            EXPECT_EQ(v, number(static_cast<std::uint32_t>(i)));
            ASSERT_TRUE(parent.get_value(kUser, std::wstring(L"Own\\") + prefix, name, &v));
        }
    }
    EXPECT_TRUE(parent.get_value(kUser, L"Shared", L"parent", nullptr));
    std::vector<std::wstring> own;
    ASSERT_TRUE(parent.subkeys(kUser, L"Own", &own));
    EXPECT_EQ(own, (std::vector<std::wstring>{L"a", L"b"}));
}

TEST(RegistryStoreProcessTest, AKillDuringAWriteLeavesAReadableStore) {
    test::TempDevice device;
    constexpr size_t kLength = 300000;
    // The kill lands anywhere in the cycle of building, writing and renaming.
    const int delays_us[] = {0, 150, 300, 700, 1000, 1700, 2500, 3300, 5000, 7000, 9000, 12000};
    for (int delay : delays_us) {
        SCOPED_TRACE(delay);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = spawn([&] {
            close(ready[0]);
            RegistryStore store;
            for (unsigned n = 0;; ++n) {
                std::wstring body = std::to_wstring(n) + L":" +
                                    std::wstring(kLength, static_cast<wchar_t>(L'a' + n % 26));
                // A child killed at random: nobody reads its results.
                (void)store.set_value(kUser, L"Crash", L"Big", text(body));
                (void)store.set_value(kUser, L"Crash", L"Count", number(n));
                if (n == 0 && write(ready[1], "x", 1) != 1)
                    _exit(1);
            }
        });
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(delay));
        kill(child, SIGKILL);
        ASSERT_EQ(wait_for(child), 128 + SIGKILL);

        RegistryStore after;
        EXPECT_TRUE(after.problems().empty());
        RegistryValue big;
        ASSERT_TRUE(after.get_value(kUser, L"Crash", L"Big", &big));
        // One whole version of the text: its number, then one letter throughout.
        std::wstring body;
        for (size_t i = 0; i + 3 < big.data.size(); i += 2)
            body += static_cast<wchar_t>(static_cast<unsigned char>(big.data[i]));
        size_t colon = body.find(L':');
        ASSERT_NE(colon, std::wstring::npos);
        unsigned n = static_cast<unsigned>(std::stoul(body.substr(0, colon)));
        EXPECT_EQ(body.substr(colon + 1),
                  std::wstring(kLength, static_cast<wchar_t>(L'a' + n % 26)));
        // The lock died with the child: writing goes on.
        EXPECT_TRUE(after.set_value(kUser, L"Crash", L"After", number(n)));
    }
}

// What a writer killed halfway leaves behind: a torn temporary file.
TEST(RegistryStoreTest, ATornTemporaryFileIsIgnoredAndReplaced) {
    test::TempDevice device;
    RegistryStore store;
    ASSERT_TRUE(store.set_value(kUser, L"a", L"v", number(1)));
    test::write_host_file(RegistryStore::file_path() + ".tmp", "[HKEY_CURRENT_USER\\a]\n\"v\"=dwo");
    RegistryStore other;
    RegistryValue v;
    ASSERT_TRUE(other.get_value(kUser, L"a", L"v", &v));
    EXPECT_EQ(v, number(1));
    EXPECT_TRUE(other.problems().empty());
    ASSERT_TRUE(other.set_value(kUser, L"a", L"v", number(2)));
    ASSERT_TRUE(store.get_value(kUser, L"a", L"v", &v));
    EXPECT_EQ(v, number(2));
}

TEST(RegistryStoreProcessTest, WatchSeesAnotherProcessChange) {
    test::TempDevice device;
    test::TestClock clock;
    RegistryStore& store = RegistryStore::instance();
    ASSERT_TRUE(store.set_value(kUser, L"System\\State\\Phone", L"Status", number(0)));
    int calls = 0;
    int id = store.watch(kUser, L"System\\State\\Phone", L"Status", [&] { ++calls; });
    auto set_status = [](std::uint32_t n) {
        return [n] {
            RegistryStore other;
            if (!other.set_value(kUser, L"System\\State\\Phone", L"Status", number(n)))
                _exit(1);
            if (!other.flush())
                _exit(1);
        };
    };
    auto next_look = [&] { clock.advance(RegistryStore::poll_interval_ms); };
    ASSERT_EQ(wait_for(spawn(set_status(0x20))), 0);
    next_look();
    EXPECT_EQ(store.poll(), 1);
    EXPECT_EQ(calls, 1);
    next_look();
    EXPECT_EQ(store.poll(), 0);
    // The same value again is no change.
    ASSERT_EQ(wait_for(spawn(set_status(0x20))), 0);
    next_look();
    EXPECT_EQ(store.poll(), 0);
    ASSERT_EQ(wait_for(spawn(set_status(0))), 0);
    next_look();
    EXPECT_EQ(store.poll(), 1);
    EXPECT_EQ(calls, 2);
    store.unwatch(id);
}

}  // namespace
