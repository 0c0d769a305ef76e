// The Document's list of recordings: the storage locations, the list's walks,
// and removing and renaming the current track.

#include "audio/id3/id3_tag.h"
#include "core/files/buffered_streams.h"
#include "core/files/file.h"
#include "core/files/file_info.h"
#include "core/files/file_ops.h"
#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/registry/registry.h"
#include "core/text/text.h"
#include "document/document/document.h"
#include "document/names/file_names.h"
#include "document/settings/quality_presets.h"

namespace {

std::wstring list_path(const std::wstring& path) {
    return os::native_path(os::without_trailing_slash(path));
}

// The title as it may stand in a file name and a tag: no carriage return,
// escape or U+1B0A, and a line feed becomes a blank.
std::wstring clean_title(const std::wstring& title) {
    std::wstring clean;
    for (wchar_t c : title) {
        if (c == L'\r' || c == 0x1B || c == 0x1B0A)
            continue;
        clean += c == L'\n' ? L' ' : c;
    }
    return clean;
}

// The new title into the file's tag, in the space the tag has. A tag that
// declares more bytes than the file holds belongs to a damaged file and is
// left alone: writing it would grow the file to the declared size.
bool rewrite_title(const std::wstring& path, const std::wstring& title) {
    if (!FileInfo(path).exists())
        return false;
    File file(path, FILE_READ_WRITE);
    if (!file.is_open())
        return false;
    ID3v2Tag tag;
    u32 size = 0;
    {
        BufferedReader reader(&file, 4096);
        size = tag.read(reader);
    }
    if (size == 0 || size > file.size())
        return false;
    tag.set_text("TIT2", title);
    if (!file.seek(0))
        return false;
    BufferedWriter writer(&file, 4096);
    return tag.write(writer, size) && writer.flush();
}

}  // namespace

std::vector<Location> Document::collect_locations() {
    std::vector<Location> locations;
    LocationCollector collector(locations);
    os::find_drives(collector);
    return locations;
}

void Document::refresh() {
    RecordCollector collector(records);
    for (const Location& location : collect_locations())
        os::walk_directory(collector, location.path, L"*", L"*", false);
    collector.finish();
    notify({DocumentEvent::list_reloaded, 0});
}

void Document::on_file(FolderScanner&, const std::wstring& path) {
    if (!is_audio_file(path))
        return;
    RecordInfo entry = RecordInfo::from_file(path);
    if (entry.size.empty())
        return;
    // Entries of equal date keep no order, so the same path may be anywhere.
    if (find_record(records, entry.path) >= 0)
        return;
    const size_t position = insertion_position(records, entry);
    records.insert(records.begin() + std::ptrdiff_t(position), std::move(entry));
    notify({DocumentEvent::recording_inserted, s32(position)});
}

void Document::on_finished(FolderScanner&) {}

void Document::remove() {
    remove(track.path);
}

void Document::remove(const std::wstring& recording) {
    const int position = find_record(records, list_path(recording));
    if (position < 0)
        return;
    const std::wstring path = records[size_t(position)].path;
    stop_playback_of(path);
    os::log() << "os::delete_file in Document::remove\n";
    if (!os::delete_file(path) && FileInfo(path).exists()) {
        os::log() << "Document::remove " << path << " not deleted\n";
        return;
    }
    records.erase(records.begin() + position);
    notify({DocumentEvent::recording_removed, position});
}

void Document::rename(const std::wstring& new_title) {
    rename(track.path, new_title);
}

void Document::rename(const std::wstring& recording, const std::wstring& new_title) {
    const bool current = os::same_path(recording, track.path);
    if (current && new_title == track.title)
        return;
    const int position = find_record(records, list_path(recording));
    if (position < 0)
        return;
    RecordInfo& listed = records[size_t(position)];
    if (!current && new_title == listed.title)
        return;
    const std::wstring old_path = listed.path;
    const std::wstring artist = current ? track.artist : listed.artist;
    const std::wstring clean = clean_title(new_title);
    const std::wstring new_path =
        make_file_name(os::folder_part(old_path), artist + L" " + clean, os::extension(old_path));
    // The move first: when it fails, nothing of the recording has changed.
    if (!FileInfo(old_path).move_to(new_path)) {
        os::log() << "Document::rename " << old_path << " not moved\n";
        return;
    }
    if (!rewrite_title(new_path, clean))
        os::log() << "Document::rename tag of " << new_path << " not rewritten\n";

    RecordInfo& entry = records[size_t(position)];
    entry.path = new_path;
    entry.title = clean;
    if (current) {
        track.path = new_path;
        track.title = clean;
    }
    // "Path" names the last recording for the next start; it follows the
    // file it names, and never moves to another one.
    std::wstring stored;
    if (current || (os::reg_get_string(settings::key(), settings::path, &stored) &&
                    os::same_path(stored, old_path))) {
        // Only the last path is lost when it cannot be kept.
        (void)os::reg_set_string(settings::key(), settings::path, new_path);
        os::reg_flush();
    }
    notify({DocumentEvent::recording_renamed, position});
}

bool Document::check_storage() {
    // Every volume alike: main memory does not go away, but its folders and
    // files can, deleted or moved by a program that ignores the sharing rule.
    const std::wstring path = os::native_path(track.path);
    // A file being written that lost its last name takes the recording into
    // nothing, even when another file now stands at its path.
    if (record_session && record_session->writer_status()->file_unlinked())
        return true;
    if (os::total_space(os::folder_part(path)) == 0)
        return true;
    return !FileInfo(path).exists();
}

bool Document::erase_record_at(size_t index) {
    if (index >= records.size())
        return false;
    records.erase(records.begin() + std::ptrdiff_t(index));
    return true;
}
