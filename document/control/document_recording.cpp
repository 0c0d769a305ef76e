// The Document's recording control: record, append, pause, stop, and the 0.2 s
// tick that watches what runs.

#include "audio/id3/id3_tag.h"
#include "core/files/buffered_streams.h"
#include "core/files/file.h"
#include "core/files/file_info.h"
#include "core/files/file_ops.h"
#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/registry/registry.h"
#include "core/system/host_error.h"
#include "core/system/sound.h"
#include "core/text/text.h"
#include "core/time/date_time.h"
#include "core/time/stop_watch.h"
#include "document/contacts/contacts_session.h"
#include "document/document/document.h"
#include "document/names/file_names.h"
#include "document/names/number_texts.h"
#include "document/phone/phone_state.h"
#include "document/settings/quality_presets.h"

const wchar_t* const Document::start_sound = L"%app_path%/Voicbeep.wav";
const wchar_t* const Document::end_sound = L"%app_path%/RecEnd.wav";

namespace {

// The program's name in the tag's genre.
const wchar_t* const program_name = L"Vellomir";

// The tag of a new recording: who, when, which kind, and the caller's picture.
ID3v2Tag new_recording_tag(const TrackInfo& track, const DateTime& now,
                           const std::wstring& number) {
    ID3v2Tag tag;
    tag.set_text("TPE1", track.artist);
    tag.set_text("TIT2", track.title);
    tag.set_text("TALB", track.album);
    tag.set_text("TCON", program_name);
    std::wstring year;
    year << now.year();
    tag.set_text("TYER", year);
    // ID3v2.3 keeps the day and the month as DDMM.
    tag.set_text("TDAT", two_digits(now.day()) + two_digits(now.month()));
    SharedBuffer picture = caller_picture(number);
    if (picture.size() > 0)
        tag.set_picture(picture);
    return tag;
}

// Writes the tag as the start of a new file. The file is closed again before
// the record session opens it to write behind the tag: a file open for writing
// cannot be opened for writing a second time.
bool create_with_tag(const std::wstring& path, const ID3v2Tag& tag) {
    File file(path, FILE_CREATE);
    if (!file.is_open()) {
        u32 error = os::host_error();
        os::log() << "Document::record cannot create " << path << " error=" << error << "\n";
        return false;
    }
    os::log() << "Document::record file created:" << path << "\n";
    TickCounter watch;
    BufferedWriter writer(&file, 65536);
    if (!tag.write(writer, 0) || !writer.flush()) {
        u32 error = os::host_error();
        os::log() << "Document::record tag not written error=" << error << "\n";
    }
    os::log() << "id3:" << watch.lap() << "\n";
    return true;
}

}  // namespace

bool Document::record(bool is_call, const std::wstring& caller_name,
                      const std::wstring& caller_number, int call_kind) {
    record_failure.clear();
    if (record_session)
        return false;
    std::wstring name = caller_name;
    std::wstring number = caller_number;
    if (call_kind == phone::call_none)
        call_kind = phone::get_call_info(name, number);
    const std::wstring artist = !name.empty() ? name : !number.empty() ? number : L"Record";
    std::wstring subfolder;
    if (call_kind == phone::call_incoming) {
        subfolder = L"Incoming";
    } else if (call_kind == phone::call_outgoing) {
        subfolder = L"Outgoing";
    } else if (call_kind == phone::call_none && is_call) {
        // A call was asked for, but none goes on.
        return false;
    }
    os::log() << "record prefix:" << artist << " subfolder:" << subfolder << "\n";

    // The largest card, unless it is gone or full: then main memory. Free space
    // is that of the volume that holds the location.
    const std::vector<Location> locations = collect_locations();
    Location location = locations.back();
    if (!FileInfo(os::path_root(location.path)).exists() ||
        os::free_space(location.path) < min_free_bytes)
        location = locations.front();
    const std::wstring folder = os::join_path(location.path, subfolder);
    if (!FileInfo(folder).exists())
        os::create_directory(folder);
    if (!FileInfo(folder).exists())
        return record_failed(L"Record_failed_folder");
    os::log() << "record folder:" << folder << " store_path:" << location.path << "\n";

    const DateTime now = DateTime::now();
    TrackInfo next;
    next.artist = artist;
    next.title = os::format_date_system(now, true) + L" " + os::format_time_with_seconds(now);
    next.path = os::native_path(make_file_name(folder, artist + L" " + next.title, L"mp3"));
    next.album = subfolder.empty() ? std::wstring(L"Record") : subfolder;
    next.apply_preset(format);
    if (!create_with_tag(next.path, new_recording_tag(next, now, number)))
        return record_failed(L"Record_failed_file");
    track = next;

    stop();
    recording_call = is_call;
    record_session = make_record_session(track.path, track.format, track.channels, track.bits,
                                         track.rate, track.bitrate, true);
    const wchar_t* failure = L"Record_failed_file";
    if (record_session) {
        failure = L"Record_failed_microphone";
        if (start_record_chain(track.channels, track.rate, track.bits))
            failure = nullptr;
    }
    if (!failure) {
        // Only the last path is lost when it cannot be kept.
        (void)os::reg_set_string(settings::key(), settings::path, track.path);
        os::reg_flush();
        RecordInfo entry;
        entry.path = track.path;
        entry.artist = track.artist;
        entry.title = track.title;
        entry.album = track.album;
        entry.date = now;
        const size_t position = insertion_position(records, entry);
        records.insert(records.begin() + std::ptrdiff_t(position), entry);
        notify({DocumentEvent::recording_started, s32(position)});
        return true;
    }
    stop();
    os::log() << "os::delete_file 2\n";
    // Best effort: a file left behind is listed as any other.
    (void)os::delete_file(track.path);
    return record_failed(failure);
}

bool Document::record_failed(const wchar_t* reason) {
    record_failure = reason;
    os::log() << "Document::record failed:" << record_failure << "\n";
    return false;
}

bool Document::append() {
    stop();
    record_session = make_record_session(track.path, track.format, track.channels, track.bits,
                                         track.rate, track.bitrate, true);
    // A format that no session writes ("Vorbis", "MPC") fails here, and the
    // track keeps its own values: an MP3 stream must never go into such a file.
    if (!record_session) {
        stop();
        return false;
    }
    if (!start_record_chain(track.channels, track.rate, track.bits)) {
        stop();
        return false;
    }
    // Only the last path is lost when it cannot be kept.
    (void)os::reg_set_string(settings::key(), settings::path, track.path);
    os::reg_flush();
    notify({DocumentEvent::recording_continued, 0});
    return true;
}

bool Document::start_record_chain(s32 channels, s32 rate, s32 bits) {
    recorder = std::make_unique<RecorderPCM>(channels, rate, bits);
    duration_counter.reset();
    connect<AudioChunk>(recorder.get(), &boost_filter);
    link_meter(true);
    connect<AudioChunk>(&active_buffer, record_session->head());
    // A sound that does not play is no reason not to record.
    (void)os::play_sound_sync(start_sound);
    return recorder->start();
}

void Document::link_meter(bool linked) {
    connect<AudioChunk>(&level_meter, linked ? &duration_counter : nullptr);
}

void Document::stop() {
    os::log() << "Document::stop\n";
    paused = false;
    recording_call = false;
    if (play_session) {
        // The request fails only when the player's thread is gone.
        (void)player.stop();
        connect<AudioChunk>(play_session->producer(), nullptr);
        play_session.reset();
    }
    if (record_session)
        stop_recording();
    notify({DocumentEvent::stopped, 0});
}

void Document::stop_recording() {
    if (recorder) {
        // What the microphone captured since the recorder last looked goes into
        // the chain before the recorder leaves it.
        recorder->finish();
        connect<AudioChunk>(recorder.get(), nullptr);
        recorder.reset();
    }
    // A sound that does not play is no reason not to stop.
    (void)os::play_sound_sync(end_sound);
    // The gain holds samples back to find its peaks: they go first. Then the
    // queue drains on the ActiveBuffer's thread; nothing new comes in, so it
    // only shrinks, and once it is idle no push of it is in flight either.
    boost_filter.flush();
    while (!active_buffer.wait_until_idle(0.01)) {
    }
    boost_filter.reset();
    active_buffer.reset();
    connect<AudioChunk>(&active_buffer, nullptr);
    if (!record_session->finish()) {
        os::log() << "Document::stop writer failed bytes:"
                  << record_session->writer_status()->bytes_written() << "\n";
    }
    record_session.reset();
    if (speaker)
        phone_speaker.set_speaker(false);
}

void Document::set_paused(bool pause) {
    paused = pause;
    if (play_session) {
        if (pause) {
            (void)player.pause();
        } else {
            (void)player.play();
        }
    } else {
        // The microphone, the gain and the level meter go on, so the level
        // display stays alive; nothing reaches the file or the counter.
        link_meter(!pause);
    }
    notify({DocumentEvent::pause_changed, 0});
}

void Document::stop_with_error(int code) {
    stop();
    if (!FileInfo(track.path).exists())
        refresh();
    notify({code, 0});
}

void Document::on_timer(Timer& fired) {
    if (&fired != &timer)
        return;
    // First, so that the tick repeats whatever follows.
    timer.start(tick_seconds);
    if (play_session) {
        if (watch_playback())
            return;
    } else if (record_session) {
        if (watch_recording())
            return;
    }
    const bool talking = phone::is_call_talking();
    if (talking != in_call) {
        in_call = talking;
        notify({DocumentEvent::call_state_changed, 0});
    }
    const bool speaker_state = is_speaker_on();
    if (speaker_state != speaker_on) {
        speaker_on = speaker_state;
        notify({DocumentEvent::call_state_changed, 0});
    }
}

bool Document::watch_recording() {
    os::system_idle_timer_reset();
    WriterStatus* status = record_session->writer_status();
    // What the writer gathered goes to the file on every tick, so a recording
    // cut short (the process killed) keeps all but its last half second.
    status->write_through();
    // A card taken out is looked for on every tick: a file on a volume that
    // went away may still take bytes, so the writer alone may not tell.
    if (check_storage()) {
        os::log() << "card_problem\n";
        stop_with_error(DocumentEvent::storage_problem);
        return true;
    }
    if (!status->is_ok()) {
        os::log() << "writer no valid active_buffer:" << active_buffer.queued_bytes() << "\n";
        stop_with_error(DocumentEvent::writer_failed);
        return true;
    }
    if (!active_buffer.is_valid()) {
        os::log() << "active_buffer no valid\n";
        stop_with_error(DocumentEvent::device_too_slow);
        return true;
    }
    if (!paused) {
        // Voice activation: while the microphone is silent nothing is written
        // or counted; the first loud chunk brings the link back.
        if (level_meter.is_silent()) {
            os::log() << "record_levels silence\n";
            link_meter(false);
        } else if (level_meter.consumer() != &duration_counter) {
            link_meter(true);
        }
    }
    return false;
}
