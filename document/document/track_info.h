#pragma once

#include <string>

#include "core/base/types.h"

// The current track: the recording being made or the file being played, or the
// last of them. Copied by value.
struct TrackInfo {
    TrackInfo() = default;
    // Only the path is set.
    explicit TrackInfo(const std::wstring& file_path) : path(file_path) {}

    std::wstring path;
    std::wstring artist;  // ID3 artist: the caller, or "Record"
    std::wstring title;
    std::wstring album;   // "Incoming", "Outgoing" or "Record" for new recordings
    std::wstring format;  // the session's format name ("mp3", "PCM", ...)
    s32 channels = 0;
    s32 rate = 0;     // Hz
    s32 bits = 0;     // per sample
    s32 bitrate = 0;  // bit/s, 0 when not known
    // Seconds the file held before this run (0.0 for a new recording).
    double duration = 0.0;

    // "44kHz 16bit 64kbps": kilo-units cut toward zero, the bit rate only when known.
    std::wstring format_text() const;

    // The parameters of a new MP3 recording at the quality preset of that name
    // ("Mp3Low", "Mp3Middle", "Mp3High"; any other name is "Mp3Middle"): mono,
    // 16 bits, duration 0; the strings other than format are left alone.
    void apply_preset(const std::wstring& preset_name);
};
