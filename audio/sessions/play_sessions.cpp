#include "audio/sessions/play_sessions.h"

#include <vector>

namespace {

using Opener = std::unique_ptr<PlaySession> (*)(const std::wstring& path);

// The readers in the order they are tried. Each opener makes its session;
// the session counts when its reader opened the file.
const std::vector<Opener>& openers() {
    static const std::vector<Opener> list = {};
    return list;
}

}  // namespace

std::unique_ptr<PlaySession> open_play_session(const std::wstring& path) {
    for (Opener open : openers()) {
        std::unique_ptr<PlaySession> session = open(path);
        if (session && session->reader()->is_open())
            return session;
    }
    return nullptr;
}
