#pragma once

#include <string>

// The names of the file formats, shared by the record and play sessions, the
// quality presets and the current-track record. Compared exactly: case matters.
namespace format_names {
// MP3 files (recorded and played).
inline const std::wstring mp3 = L"mp3";
// WAV files with PCM samples, Microsoft ADPCM or GSM 6.10 (recorded when
// appending, played).
inline const std::wstring PCM = L"PCM";
inline const std::wstring ADPCM = L"ADPCM";
inline const std::wstring GSM = L"GSM";
// Ogg Vorbis and Musepack files (played only).
inline const std::wstring Vorbis = L"Vorbis";
inline const std::wstring MPC = L"MPC";
}  // namespace format_names
