#include "platform/instance/instance_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/file_handle.h"
#include "platform/text/utf16.h"
#include "tests/support/runtime_folder.h"

namespace {

using namespace platform;

constexpr unsigned kAnnounce = WM_USER + 7;

class InstanceChannel : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = create_window(L"main", [](const Message&) { return std::intptr_t{0}; });
    }
    void TearDown() override { (void)destroy_window(window_); }

    int announcements() {
        int n = 0;
        Message m;
        while (peek_message(&m, window_, kAnnounce, kAnnounce, true)) ++n;
        return n;
    }

    // Connects to the socket as a peer that writes raw bytes; the answer byte,
    // or -1 when none came.
    int raw_peer(const std::string& bytes) {
        FileHandle fd(socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = instance_socket_path("app");
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return -1;
        if (!bytes.empty() && send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0)
            return -1;
        shutdown(fd.get(), SHUT_WR);
        char reply;
        return recv(fd.get(), &reply, 1, 0) == 1 ? reply : -1;
    }

    static std::string with_size(std::uint32_t n, const std::string& body) {
        std::string out{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                        static_cast<char>(n >> 24)};
        return out + body;
    }

    test::RuntimeFolder folder_;
    WindowId window_ = 0;
};

TEST_F(InstanceChannel, TextsArriveInOrderAndAreAnnounced) {
    EXPECT_EQ(hand_over("app", L"record"), HandOver::no_instance);
    auto server = InstanceServer::start("app", window_, kAnnounce);
    ASSERT_TRUE(server);
    EXPECT_EQ(hand_over("app", L"record"), HandOver::taken);
    EXPECT_EQ(hand_over("app", L""), HandOver::taken);
    EXPECT_EQ(hand_over("app", L"call \U0001F4DE"), HandOver::taken);
    EXPECT_EQ(announcements(), 3);
    std::wstring text;
    ASSERT_TRUE(server->take(&text));
    EXPECT_EQ(text, L"record");
    ASSERT_TRUE(server->take(&text));
    EXPECT_EQ(text, L"");
    ASSERT_TRUE(server->take(&text));
    EXPECT_EQ(text, L"call \U0001F4DE");
    EXPECT_FALSE(server->take(&text));
}

TEST_F(InstanceChannel, PeersThatSendNoTextAreRefused) {
    auto server = InstanceServer::start("app", window_, kAnnounce);
    ASSERT_TRUE(server);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"larger than allowed", with_size(kMaxHandOverBytes + 2, std::string(16, 'a'))},
        {"shorter than it says", with_size(8, "ab")},
        {"an odd number of bytes", with_size(3, "abc")},
        {"a lone surrogate", with_size(2, std::string("\x00\xD8", 2))},
        {"nothing at all", std::string()},
    };
    for (const Case& c : cases) EXPECT_EQ(raw_peer(c.bytes), 0) << c.what;
    EXPECT_EQ(server->refused(), 5);
    EXPECT_EQ(announcements(), 0);
    // The largest text that is allowed still arrives.
    EXPECT_EQ(hand_over("app", std::wstring(kMaxHandOverBytes / 2, L'x')), HandOver::taken);
    EXPECT_EQ(hand_over("app", std::wstring(kMaxHandOverBytes / 2 + 1, L'x')), HandOver::refused);
    EXPECT_EQ(announcements(), 1);
}

TEST_F(InstanceChannel, OneListenerAtATimeAndAStaleSocketIsTakenOver) {
    {
        // A socket left behind: bound, then its owner went without removing it.
        FileHandle fd(socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = instance_socket_path("app");
        std::memcpy(address.sun_path, path.c_str(), path.size());
        ASSERT_EQ(bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    EXPECT_EQ(hand_over("app", L"x"), HandOver::no_instance);
    auto server = InstanceServer::start("app", window_, kAnnounce);
    ASSERT_TRUE(server);
    EXPECT_FALSE(InstanceServer::start("app", window_, kAnnounce));
    EXPECT_EQ(hand_over("app", L"x"), HandOver::taken);
    server.reset();
    EXPECT_EQ(hand_over("app", L"x"), HandOver::no_instance);
    struct stat st;
    EXPECT_NE(lstat((instance_socket_path("app")).c_str(), &st), 0);
}

TEST_F(InstanceChannel, LockIsExclusiveAndItsWaitBounded) {
    auto first = InstanceLock::acquire("app", 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(InstanceLock::acquire("app", 30));
    EXPECT_TRUE(InstanceLock::acquire("other", 0));
    first.reset();
    EXPECT_TRUE(InstanceLock::acquire("app", 0));
}

TEST(RuntimeFolderChoice, PrivateFolderUnderTmpWithoutXdgRuntimeDir) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    std::string saved = old ? old : "";
    unsetenv("XDG_RUNTIME_DIR");
    // The folder is the program's own under /tmp: the test takes away again
    // the one it made (rmdir, so never one that holds a running copy's lock).
    const std::string expected = "/tmp/vellomir-" + std::to_string(geteuid());
    struct RemoveIfMade {
        std::string path;
        bool existed;
        ~RemoveIfMade() {
            if (!existed)
                rmdir(path.c_str());
        }
    } remove_if_made{expected, access(expected.c_str(), F_OK) == 0};
    std::string folder = runtime_folder();
    if (old)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    EXPECT_EQ(folder, expected);
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
}

}  // namespace
