#include "core/system/sound.h"

#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/text/text.h"
#include "platform/sound/sound_play.h"
#include "platform/system/idle_timer.h"
#include "platform/text/utf8.h"

namespace os {

bool play_sound_sync(const std::wstring& path) {
    std::wstring native = native_path(path);
    std::string error;
    if (platform::play_sound_sync(native, &error))
        return true;
    log() << "sndPlaySoundW {" << native << "} failed: " << platform::from_utf8(error) << "\n";
    return false;
}

void system_idle_timer_reset() {
    platform::system_idle_timer_reset();
}

}  // namespace os
