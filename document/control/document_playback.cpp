// The Document's playback control: play, and the tick's playing half.

#include "audio/sessions/play_sessions.h"
#include "core/log/log.h"
#include "core/system/sound.h"
#include "core/text/text.h"
#include "document/document/document.h"

bool Document::play(const std::wstring& path, s32 position) {
    stop();
    track = TrackInfo(path);
    read_tags(path, track.artist, track.title, track.album);
    std::unique_ptr<PlaySession> session = open_play_session(path);
    if (!session) {
        stop();
        return false;
    }
    FileReader* reader = session->reader();
    track.format = session->format_name();
    track.channels = reader->channels();
    track.rate = reader->rate();
    track.bits = reader->bits();
    track.bitrate = reader->bitrate();
    track.duration = reader->length_seconds();
    play_session = std::move(session);
    connect<AudioChunk>(play_session->producer(), &player);
    if (position > 0)
        play_session->reader()->seek(position);
    if (player.play())
        return true;
    stop();
    return false;
}

bool Document::watch_playback() {
    os::system_idle_timer_reset();
    if (check_storage()) {
        os::log() << "card_problem\n";
        stop_with_error(DocumentEvent::storage_problem);
        return true;
    }
    if (!play_session->reader()->is_open()) {
        os::log() << "reader no valid\n";
        stop();
        return true;
    }
    if (player.is_stopped()) {
        os::log() << "player finished\n";
        stop();
        return true;
    }
    return false;
}
