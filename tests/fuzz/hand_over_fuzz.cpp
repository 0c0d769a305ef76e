// Bytes from a later start of the program, sent as they are to the running
// copy's listener: it takes exactly the messages that are a byte count within
// the limit and that many bytes of UTF-16LE text, answers every other with a
// refusal, and a text it took is handed over again unchanged.

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/active/single_instance.h"
#include "platform/instance/instance_channel.h"
#include "platform/messages/message_queue.h"
#include "platform/system/file_handle.h"
#include "platform/text/utf16.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/support/runtime_folder.h"

namespace {

constexpr unsigned kAnnounce = platform::WM_USER + 1;

// The listener of one running copy, in a private runtime folder, for the
// whole run.
struct Listener {
    test::RuntimeFolder folder;
    platform::WindowId window =
        platform::create_window(L"main", [](const platform::Message&) { return std::intptr_t{0}; });
    std::unique_ptr<platform::InstanceServer> server =
        platform::InstanceServer::start("fuzz", window, kAnnounce);

    ~Listener() {
        server.reset();
        (void)platform::destroy_window(window);
    }

    // The answer byte to these bytes sent as they are, or -1 when none came.
    int send_raw(const std::string& bytes) {
        platform::FileHandle fd(socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = platform::instance_socket_path("fuzz");
        std::memcpy(address.sun_path, path.c_str(), path.size());
        fuzz::expect(connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0,
                     "the listener takes connections");
        // libFuzzer's timer interrupts calls that wait: they are made again.
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n =
                send(fd.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;  // the listener stopped reading: its answer tells why
            sent += std::size_t(n);
        }
        shutdown(fd.get(), SHUT_WR);
        char reply;
        ssize_t n;
        while ((n = recv(fd.get(), &reply, 1, 0)) < 0 && errno == EINTR) {
        }
        return n == 1 ? reply : -1;
    }

    // The announcements posted since the last call.
    int announcements() {
        int n = 0;
        platform::Message m;
        while (platform::peek_message(&m, window, kAnnounce, kAnnounce, true)) ++n;
        return n;
    }
};

// Whether the bytes are a message the listener must take: the count, no more
// than allowed and no more than was sent, and UTF-16LE units in which every
// surrogate is one of a pair.
bool is_hand_over(const std::string& bytes, std::string* text) {
    if (bytes.size() < 4)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t n = b[0] | b[1] << 8 | b[2] << 16 | std::uint64_t(b[3]) << 24;
    if (n > platform::kMaxHandOverBytes || n > bytes.size() - 4 || n % 2)
        return false;
    *text = bytes.substr(4, n);
    for (std::size_t i = 0; i < n; i += 2) {
        const unsigned unit = b[4 + i] | b[5 + i] << 8;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 2 >= n)
                return false;
            const unsigned next = b[6 + i] | b[7 + i] << 8;
            if (next < 0xDC00 || next > 0xDFFF)
                return false;
            i += 2;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Listener listener;
    fuzz::expect(listener.server != nullptr, "the listener listens");
    const std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    std::string expected;
    const bool valid = is_hand_over(bytes, &expected);
    fuzz::expect(listener.send_raw(bytes) == (valid ? 1 : 0),
                 "exactly the messages of text are taken, the others refused");
    std::wstring text;
    fuzz::expect(listener.server->take(&text) == valid, "a text taken is queued");
    fuzz::expect(listener.announcements() == (valid ? 1 : 0), "a text taken is announced");
    if (!valid)
        return 0;
    fuzz::expect(platform::wide_to_utf16le(text) == expected, "the text queued is the text sent");
    const std::wstring command_line = os::received_command_line(text);
    fuzz::expect(command_line == text || text == os::kCommandLineEmpty,
                 "only the empty command line's stand-in is changed");

    // What was taken goes over again as the later start itself sends it.
    std::wstring again;
    fuzz::expect(platform::hand_over("fuzz", text) == platform::HandOver::taken,
                 "a text taken is taken again from a later start");
    fuzz::expect(listener.server->take(&again) && again == text && listener.announcements() == 1,
                 "the text handed over again arrives unchanged");
    return 0;
}
