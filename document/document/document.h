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
#include "core/active/program_exit.h"
#include "core/active/timer.h"
#include "core/base/singleton.h"
#include "core/files/folder_scanner.h"
#include "document/calls/call_monitor.h"
#include "document/document/document_listener.h"
#include "document/document/track_info.h"
#include "document/phone/phone_speaker.h"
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
// document/recordings/document_recordings.cpp, recording and the tick in
// document/control/document_recording.cpp, playback in
// document/control/document_playback.cpp, the calls in
// document/calls/document_calls.cpp.
class Document : public Singleton<Document>,
                 public virtual FolderScannerListener,
                 public virtual TimerListener,
                 public CallMonitorListener {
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
    // The same for the listed recording of that path, whatever the current
    // track is: a recording not listed (any more) is not touched, and a file
    // that cannot be deleted (the one being recorded) keeps its entry.
    void remove(const std::wstring& path);
    // Gives the current track a new title: in its tag, its file name, its entry,
    // the track and "Path"; event 3.
    void rename(const std::wstring& new_title);
    // The same for the listed recording of that path, whatever the current
    // track is; the current track and "Path" change only where they name it.
    void rename(const std::wstring& path, const std::wstring& new_title);
    // True when the storage of the current track is gone: its volume, its file,
    // or, while recording, the last name of the file being written; main memory
    // is watched as the cards are.
    bool check_storage();
    // Takes the entry at index out of the list without an event, after its
    // file was deleted by the caller (the main list's delete). False for an
    // index outside the list.
    [[nodiscard]] bool erase_record_at(size_t index);

    // --- recording and playback ---
    // Call kinds of record: 0 ask the phone, 1 incoming, 2 outgoing, 3 a call
    // of no known direction.
    // Starts a new MP3 recording at the preset of the settings, named after
    // the caller (name, else number, else "Record") and the date and time, in
    // the recordings folder of the largest card with room, else of main
    // memory; a call's goes into "Incoming" or "Outgoing". Events 7 (of the
    // stop it makes first) and 4 {position of the new entry}. False, with no
    // event, while a recording runs or when a call is asked for and none goes
    // on; false after the 7 and a second 7 when the chain does not start, and
    // the file is deleted.
    // record_failure tells why a recording could not start.
    [[nodiscard]] bool record(bool is_call, const std::wstring& name, const std::wstring& number,
                              int call_kind);
    // Why the last record() could not start, as the language key of the reason
    // ("Record_failed_folder", "Record_failed_file", "Record_failed_microphone");
    // empty after a start, and when record() refused to start at all (a
    // recording runs, no call goes on).
    std::wstring record_failure;
    // Ends whatever records or plays and sends event 7, also when nothing ran.
    // A recording ends whole: what the microphone and the gain still hold, then
    // the queue, then the encoder and the file; the end sound plays meanwhile.
    void stop();
    // Continues the current track's file in its own format; events 7 and 5.
    // False after 7 and 7 when the format cannot be written ("Vorbis", "MPC")
    // or the chain does not start; the track keeps its values and the file.
    [[nodiscard]] bool append();
    // Pauses or resumes the playback, or the writing of the recording (the
    // level display goes on); event 6.
    void set_paused(bool paused);
    // Called by the tick: stops, refreshes the list when the current track's
    // file is gone (event 0), then sends the code (9, 10 or 11).
    void stop_with_error(int code);
    // The 0.2 s tick: keeps the device awake while something runs, ends a
    // playback at its end or when its file or card goes, ends a recording whose
    // card, writer or queue failed, hands the written bytes to the file, cuts
    // the writing while the microphone is silent, and follows the call and
    // speaker state (event 8).
    void on_timer(Timer& timer) override;

    // Plays the file from position (in its reader's units; 0 is the start):
    // the current track takes its path, tags, format and length. Only the 7 of
    // the stop it makes first; false after a second 7 when no reader takes the
    // file or the player does not start.
    [[nodiscard]] bool play(const std::wstring& path, s32 position);

    // --- calls ---
    // A call began talking: a call recording when auto_record is set, and the
    // speakerphone on when it is set and a recording runs.
    void on_call_start(const std::wstring& name, const std::wstring& number, int kind) override;
    // The call ended: its recording stops, and a program started for the call
    // ends with it, also when its recording never started.
    void on_call_stop() override;
    // A command line of the start or of a second start: "call..." records the
    // call, "record..." starts a recording or toggles its pause; the prefix
    // counts, exactly and case-sensitively. Anything else is ignored. A
    // program started for a call (started_for_call set before the command)
    // whose call is already over, with no call left on the line, quits.
    void on_command(const std::wstring& command_line);

    // The sounds of the start and the end of a recording.
    static const wchar_t* const start_sound;  // "%app_path%/Voicbeep.wav"
    static const wchar_t* const end_sound;    // "%app_path%/RecEnd.wav"
    // A location with less free space than this is passed over for main memory.
    static constexpr double min_free_bytes = 1000000;

    // Settings.
    bool auto_record = false;
    bool speaker = false;
    std::wstring format = L"Mp3Middle";
    std::wstring boost = L"BoostOff";

    PhoneSpeaker phone_speaker;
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
    // Watches the phone for calls; this Document is its listener.
    CallMonitor call_monitor{this};
    // What ends the program (the application shell); null: nobody to ask.
    os::ProgramExit* program_exit = nullptr;

    static constexpr double tick_seconds = 0.2;

    // The system notification that starts the program for a call: set
    // registers the command line, stop removes it; each true on success. The
    // phone's notification service "Vellomir.Call" by default; tests put their
    // own here.
    struct CallNotification {
        bool (*set)(const std::wstring& command_line) = nullptr;
        bool (*stop)() = nullptr;
    };
    CallNotification call_notification;

  private:
    // A call recording was asked for and did not start, so that the end of
    // the call finds no recording of its own.
    bool call_record_failed_ = false;
    // Starts the call recording; the speakerphone follows the setting.
    void record_call(const std::wstring& name, const std::wstring& number, int kind);
    // The per-recording links and the recorder, for record and append; plays
    // the start sound. True when the recorder started.
    [[nodiscard]] bool start_record_chain(s32 channels, s32 rate, s32 bits);
    // Keeps the reason of a failed start and logs it; false.
    bool record_failed(const wchar_t* reason);
    // The end of a recording, for stop.
    void stop_recording();
    // The tick's halves; true when they stopped what ran.
    bool watch_playback();
    bool watch_recording();
    // The link that pause and voice activation cut.
    void link_meter(bool linked);

    // Ends the playback of that file, so that it can be deleted or moved.
    void stop_playback_of(const std::wstring& path);

    // Each registration has its own number, so that a listener made during an
    // event at the address of one removed meanwhile is not taken for it.
    struct Registration {
        DocumentListener* listener;
        u64 number;
    };
    std::vector<Registration> listeners_;
    u64 next_registration_ = 0;
};
