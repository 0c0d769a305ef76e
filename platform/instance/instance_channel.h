#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "platform/messages/message_queue.h"
#include "platform/system/file_handle.h"
#include "platform/system/mutex.h"

// One running copy of the program per device, and the hand-over of a later
// start's command line to it. Both live in the user's runtime folder under a
// name of the program's choosing and the mark of the device root (DEVICE, a
// hash of the root's canonical host path), so that programs of two devices run
// side by side and a start reaches only the copy of its own device:
// - NAME.DEVICE.lock, locked with flock: held by a copy from its check until its main
//   window is listening, so that a copy started in that interval waits for it;
//   the kernel lets go of it when its holder dies, however it dies.
// - NAME.DEVICE.sock, a Unix stream socket on which the running copy listens. A later
//   start connects, sends a 32-bit little-endian byte count and that many bytes
//   of UTF-16LE text, and waits for one byte: 1 taken, 0 refused. The running
//   copy takes only peers of its own user and at most kMaxHandOverBytes, queues
//   the text, posts a message to its window and answers; the window's thread
//   takes the text from the queue. A socket left by a killed copy (nobody
//   accepts on it) is replaced by the next copy that listens.
namespace platform {

constexpr std::size_t kMaxHandOverBytes = 65536;

// $XDG_RUNTIME_DIR; without it /tmp/vellomir-UID, made with mode 0700 and used
// only while it is a folder of this user that nobody else may enter. Empty when
// neither is usable (the reason on standard error).
std::string runtime_folder();

// The host path of the socket a copy of this device listens on for NAME; empty
// without a runtime folder.
std::string instance_socket_path(const std::string& name);

class InstanceLock {
  public:
    // Takes RUNTIME/NAME.DEVICE.lock, waiting at most timeout_ms milliseconds of real
    // time; null when the wait ran out or the file cannot be made.
    static std::unique_ptr<InstanceLock> acquire(const std::string& name, std::uint32_t timeout_ms);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // Lets go of the lock (the file stays for the next copy).
    ~InstanceLock() = default;

  private:
    explicit InstanceLock(FileHandle file) : file_(std::move(file)) {}
    FileHandle file_;
};

enum class HandOver {
    taken,        // the running copy queued the text
    refused,      // a running copy answered but did not take it
    no_instance,  // nobody listens on the socket
};
// Sends text to the copy of this device listening on RUNTIME/NAME.DEVICE.sock, waiting at most
// timeout_ms for each step.
HandOver hand_over(const std::string& name, const std::wstring& text,
                   std::uint32_t timeout_ms = 5000);

class InstanceServer {
  public:
    // Listens on RUNTIME/NAME.DEVICE.sock from its own thread; each text taken is
    // queued and announced by posting message (wparam 0, lparam 0) to window.
    // Null when another copy listens there already or the socket cannot be made.
    [[nodiscard]] static std::unique_ptr<InstanceServer> start(const std::string& name,
                                                               WindowId window, unsigned message);
    // Stops listening and removes the socket.
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // The oldest text not yet taken; false when there is none.
    [[nodiscard]] bool take(std::wstring* out);
    // How many peers were refused (another user, too long, not text).
    int refused() const;

  private:
    InstanceServer(FileHandle socket, std::string path, WindowId window, unsigned message);
    void serve();
    void answer(int connection);

    FileHandle socket_;
    FileHandle wake_read_, wake_write_;
    std::string path_;
    WindowId window_;
    unsigned message_;
    mutable Mutex mutex_;
    std::deque<std::wstring> texts_ GUARDED_BY(mutex_);
    int refused_ GUARDED_BY(mutex_) = 0;
    std::thread thread_;
};

}  // namespace platform
