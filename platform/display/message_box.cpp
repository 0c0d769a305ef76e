#include "platform/display/message_box.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/system/mutex.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

std::atomic<int> showing{0};

struct BoxLog {
    Mutex mutex;
    std::vector<MessageBoxCall> calls GUARDED_BY(mutex);
    std::function<void()> wait GUARDED_BY(mutex);
};

// Never destroyed: a box may be asked for while the program's statics go.
BoxLog& box_log() {
    static auto* instance = new BoxLog;
    return *instance;
}

bool has_screen() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

Uint32 flags_of(MessageBoxIcon icon) {
    switch (icon) {
        case MessageBoxIcon::warning:
            return SDL_MESSAGEBOX_WARNING;
        case MessageBoxIcon::error:
            return SDL_MESSAGEBOX_ERROR;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

bool show_message_box(const std::wstring& caption, const std::wstring& text, MessageBoxIcon icon) {
    std::function<void()> wait;
    {
        BoxLog& log = box_log();
        MutexLock lock(log.mutex);
        log.calls.push_back({caption, text});
        wait = log.wait;
    }
    std::string c = to_utf8(caption), t = to_utf8(text);
    if (wait) {
        ++showing;
        wait();
        --showing;
    } else if (has_screen()) {
        ++showing;
        int r = SDL_ShowSimpleMessageBox(flags_of(icon), c.c_str(), t.c_str(), nullptr);
        --showing;
        if (r == 0)
            return true;
    }
    std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
    return false;
}

bool message_box_showing() {
    return showing > 0;
}

std::vector<MessageBoxCall> message_box_calls() {
    BoxLog& log = box_log();
    MutexLock lock(log.mutex);
    return log.calls;
}

void clear_message_box_calls() {
    BoxLog& log = box_log();
    MutexLock lock(log.mutex);
    log.calls.clear();
}

void set_message_box_wait(std::function<void()> wait) {
    BoxLog& log = box_log();
    MutexLock lock(log.mutex);
    log.wait = std::move(wait);
}

}  // namespace platform
