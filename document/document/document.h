#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/devices/active_buffer.h"
#include "audio/devices/player_pcm.h"
#include "audio/devices/recorder_pcm.h"
#include "audio/filters/boost_filter.h"
#include "audio/filters/duration_counter.h"
#include "audio/filters/level_meter.h"
#include "audio/sessions/play_session.h"
#include "audio/sessions/record_session.h"
#include "core/active/timer.h"
#include "core/base/singleton.h"
#include "core/files/folder_scanner.h"
#include "document/document/document_listener.h"
#include "document/document/track_info.h"
#include "document/recordings/locations.h"
#include "document/recordings/record_info.h"

// The recorder's one controller: it owns the audio nodes of the record and play
// chains, the current track, the list of recordings and the settings, and a
// 0.2 s timer that watches what runs. The screens call its operations and
// redraw from the events it sends them; they read its public members directly
// and change none of them but through its operations (speaker, set by the
// speaker buttons before save_settings, is the exception).
//
// Threads: every operation runs on the GUI thread, and so do the listeners'
// calls, the timer, the folder scan and notify. The audio threads of player,
// recorder and active_buffer touch only the nodes, under the nodes' own locks;
// the Document learns their state by polling from on_timer.
//
// Ownership: one instance, built on the entry point's stack after the
// Application and reached through Singleton<Document>. The fixed links
// boost_filter -> level_meter and duration_counter -> active_buffer are made at
// construction; a recording adds recorder -> boost_filter, level_meter ->
// duration_counter and active_buffer -> the record session, and playback the
// play session's producer -> player. Every link is undone before its node goes.
//
// The operations live beside their services: the settings in
// document/settings/document_settings.cpp, the list in
// document/recordings/document_recordings.cpp.
class Document : public Singleton<Document>,
                 public virtual FolderScannerListener,
                 public virtual TimerListener {
  public:
    Document();
    ~Document() override;

    // --- events ---
    // Calls every registered listener with the event, in registration order,
    // before it returns. Listeners are called from a snapshot of the list: one
    // that joins meanwhile is not called this time, one that leaves meanwhile
    // is not called any more.
    void notify(const DocumentEvent& event);
    void add_listener(DocumentListener* listener);
    // Removes every entry of the listener.
    void remove_listener(DocumentListener* listener);

    // --- settings ---
    // The values that shape a recording ("Speaker", "Format", "Boost",
    // "VasLevel"), read while the Document is built.
    void load_first_things();
    // The rest ("AutoRecord", "Volume", "Path"), the call notification and the
    // background scan of every location, once the main screen exists.
    void load_secondary_things();
    // Writes every setting but "Path" with its type, then flushes the registry.
    void save_settings();
    // Registers or removes the call notification; the member changes only
    // when that succeeded. Does not save.
    void set_auto_record(bool on);
    // The gain step goes to boost_filter. Does not save.
    void set_boost(const std::wstring& name);

    // --- the list of recordings ---
    // The storage locations: main memory, then the cards by capacity.
    std::vector<Location> collect_locations();
    // Rebuilds records from every location; event 0.
    void refresh();
    // A file found by the folder scan: a new audio file enters the list; event 1.
    void on_file(FolderScanner& scanner, const std::wstring& path) override;
    void on_finished(FolderScanner& scanner) override;
    // Deletes the current track's file and, once it is gone, its entry; event 2.
    void remove();
    // Gives the current track a new title: in its tag, its file name, its entry,
    // the track and "Path"; event 3.
    void rename(const std::wstring& new_title);
    // True when the storage of the current track is gone.
    bool check_storage();
    // Takes the entry at index out of the list without an event, after its
    // file was deleted by the caller (the main list's delete). False for an
    // index outside the list.
    bool erase_record_at(size_t index);

    // --- recording and playback ---
    // Ends whatever records or plays and sends event 7, also when nothing ran.
    void stop();
    // The 0.2 s tick: watches the running recording or playback.
    void on_timer(Timer& timer) override;

    // Settings.
    bool auto_record = false;
    bool speaker = false;
    std::wstring format = L"Mp3Middle";
    std::wstring boost = L"BoostOff";

    FolderScanner folder_scanner{this};
    std::vector<RecordInfo> records;
    TrackInfo track;
    // Non-null exactly while a file is open for playback.
    std::unique_ptr<PlaySession> play_session;
    PlayerPCM player;
    // Made for each recording.
    std::unique_ptr<RecorderPCM> recorder;
    ActiveBuffer active_buffer;
    // Non-null exactly while a recording runs.
    std::unique_ptr<RecordSession> record_session;
    DurationCounter duration_counter;
    BoostFilter boost_filter;
    LevelMeter level_meter{2.0};

    bool paused = false;
    bool recording_call = false;
    // Set by the start-up controller for the command "call".
    bool started_for_call = false;
    bool in_call = false;
    bool speaker_on = false;

    Timer timer{this};

    static constexpr double tick_seconds = 0.2;

    // The system notification that starts the program for a call: set
    // registers the command line, stop removes it; each true on success. The
    // phone's notification service provides them; without them automatic call
    // recording cannot be switched (tests put their own here).
    struct CallNotification {
        bool (*set)(const std::wstring& command_line) = nullptr;
        bool (*stop)() = nullptr;
    };
    CallNotification call_notification;

  private:
    // Ends the playback of that file, so that it can be deleted or moved.
    void stop_playback_of(const std::wstring& path);
    // The entry of the current track's path, or -1.
    int current_track_entry() const;

    // Each registration has its own number, so that a listener made during an
    // event at the address of one removed meanwhile is not taken for it.
    struct Registration {
        DocumentListener* listener;
        u64 number;
    };
    std::vector<Registration> listeners_;
    u64 next_registration_ = 0;
};
