#include "platform/instance/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/device/device_root.h"
#include "platform/text/utf16.h"

namespace platform {
namespace {

// How long the running copy waits for a peer's bytes before it gives up on it,
// so that a peer that connects and says nothing cannot stall the hand-over.
constexpr int kPeerTimeoutMs = 2000;

// A name as a file name: what is not a letter, digit, '_', '-' or '.' becomes '_'.
std::string file_name(const std::string& name) {
    std::string out;
    for (char c : name)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')
                   ? c
                   : '_';
    return out.empty() ? std::string("_") : out;
}

// The device's mark in the names of its lock and socket: FNV-1a of the device
// root's canonical host path, so that the same root named another way ("dev/",
// "./dev") meets the same copy, and a long root still fits a socket address.
std::string device_mark() {
    std::error_code ec;
    std::filesystem::path root = std::filesystem::weakly_canonical(device_root(), ec);
    if (ec)
        root = std::filesystem::absolute(device_root(), ec).lexically_normal();
    std::string text = root.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// RUNTIME/NAME.DEVICE.SUFFIX; empty without a runtime folder.
std::string instance_file(const std::string& name, const char* suffix) {
    std::string folder = runtime_folder();
    if (folder.empty())
        return std::string();
    return folder + "/" + file_name(name) + "." + device_mark() + suffix;
}

bool private_folder(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

bool socket_address(const std::string& name, sockaddr_un* address, std::string* path) {
    *path = instance_file(name, ".sock");
    if (path->empty())
        return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path->size() >= sizeof address->sun_path) {
        std::fprintf(stderr, "instance: socket path too long: %s\n", path->c_str());
        return false;
    }
    std::memcpy(address->sun_path, path->c_str(), path->size());
    return true;
}

void set_timeouts(int fd, int milliseconds) {
    timeval tv{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool peer_is_us(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == geteuid();
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool read_all(int fd, char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string runtime_folder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg)
        return xdg;
    std::string folder = "/tmp/vellomir-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "instance: cannot make %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return std::string();
    }
    if (!private_folder(folder)) {
        std::fprintf(stderr, "instance: %s is not a private folder of this user\n", folder.c_str());
        return std::string();
    }
    return folder;
}

std::string instance_socket_path(const std::string& name) {
    return instance_file(name, ".sock");
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& name,
                                                    std::uint32_t timeout_ms) {
    std::string path = instance_file(name, ".lock");
    if (path.empty())
        return nullptr;
    FileHandle file(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.is_open()) {
        std::fprintf(stderr, "instance: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            std::fprintf(stderr, "instance: cannot lock %s: %s\n", path.c_str(),
                         std::strerror(errno));
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        usleep(10000);
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(std::move(file)));
}

HandOver hand_over(const std::string& name, const std::wstring& text, std::uint32_t timeout_ms) {
    sockaddr_un address;
    std::string path;
    if (!socket_address(name, &address, &path))
        return HandOver::no_instance;
    std::string bytes = wide_to_utf16le(text);
    if (bytes.size() > kMaxHandOverBytes) {
        std::fprintf(stderr, "instance: a command line of %zu bytes is not handed over\n",
                     bytes.size());
        return HandOver::refused;
    }
    FileHandle fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.is_open())
        return HandOver::no_instance;
    set_timeouts(fd.get(), static_cast<int>(timeout_ms));
    if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return HandOver::no_instance;  // no socket, or a stale one nobody accepts on
    if (!peer_is_us(fd.get())) {
        std::fprintf(stderr, "instance: %s belongs to another user\n", path.c_str());
        return HandOver::no_instance;
    }
    std::uint32_t n = static_cast<std::uint32_t>(bytes.size());
    char size[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                    static_cast<char>(n >> 24)};
    char reply = 0;
    if (!write_all(fd.get(), size, 4) || !write_all(fd.get(), bytes.data(), bytes.size()) ||
        !read_all(fd.get(), &reply, 1))
        return HandOver::refused;
    return reply == 1 ? HandOver::taken : HandOver::refused;
}

std::unique_ptr<InstanceServer> InstanceServer::start(const std::string& name, WindowId window,
                                                      unsigned message) {
    sockaddr_un address;
    std::string path;
    if (!socket_address(name, &address, &path))
        return nullptr;
    FileHandle fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.is_open())
        return nullptr;
    if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EADDRINUSE)
            return nullptr;
        // Someone still listening keeps the socket; a dead copy's is taken over.
        FileHandle probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!probe.is_open() ||
            connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                0 ||
            errno != ECONNREFUSED) {
            std::fprintf(stderr, "instance: another copy listens on %s\n", path.c_str());
            return nullptr;
        }
        unlink(path.c_str());
        if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return nullptr;
    }
    if (listen(fd.get(), 16) != 0) {
        unlink(path.c_str());
        return nullptr;
    }
    std::unique_ptr<InstanceServer> server(
        new InstanceServer(std::move(fd), path, window, message));
    if (!server->wake_write_.is_open())
        return nullptr;
    server->thread_ = std::thread([s = server.get()] { s->serve(); });
    return server;
}

InstanceServer::InstanceServer(FileHandle socket, std::string path, WindowId window,
                               unsigned message)
    : socket_(std::move(socket)), path_(std::move(path)), window_(window), message_(message) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
        wake_read_.reset(fds[0]);
        wake_write_.reset(fds[1]);
    }
}

InstanceServer::~InstanceServer() {
    if (thread_.joinable()) {
        char stop = 0;
        while (write(wake_write_.get(), &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    unlink(path_.c_str());
}

void InstanceServer::serve() {
    for (;;) {
        pollfd fds[2] = {{socket_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            FileHandle connection(accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.is_open())
                answer(connection.get());
        }
    }
}

void InstanceServer::answer(int connection) {
    set_timeouts(connection, kPeerTimeoutMs);
    std::wstring text;
    bool ok = false;
    unsigned char size[4];
    if (peer_is_us(connection) && read_all(connection, reinterpret_cast<char*>(size), 4)) {
        std::uint32_t n = size[0] | (size[1] << 8) | (size[2] << 16) |
                          (static_cast<std::uint32_t>(size[3]) << 24);
        if (n <= kMaxHandOverBytes) {
            std::string bytes(n, '\0');
            ok = read_all(connection, bytes.data(), n) && decode_utf16le(bytes, &text);
        }
    }
    if (ok) {
        {
            MutexLock lock(mutex_);
            texts_.push_back(text);
        }
        // A window that is gone drops the message.
        (void)post_message(window_, message_, 0, 0);
    } else {
        MutexLock lock(mutex_);
        ++refused_;
    }
    char reply = ok ? 1 : 0;
    write_all(connection, &reply, 1);
}

bool InstanceServer::take(std::wstring* out) {
    MutexLock lock(mutex_);
    if (texts_.empty())
        return false;
    *out = std::move(texts_.front());
    texts_.pop_front();
    return true;
}

int InstanceServer::refused() const {
    MutexLock lock(mutex_);
    return refused_;
}

}  // namespace platform
