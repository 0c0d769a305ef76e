#pragma once

#include <string>

#include "core/base/types.h"

// The recorder's settings: values under one registry key, held by the Document
// while it runs. "Volume" and "VasLevel" are fractions times 2^20.
namespace settings {

// "HKEY_CURRENT_USER\Software\DORV\Vellomir".
const std::wstring& key();

inline constexpr const wchar_t* auto_record = L"AutoRecord";
inline constexpr const wchar_t* speaker = L"Speaker";
inline constexpr const wchar_t* format = L"Format";
inline constexpr const wchar_t* boost = L"Boost";
inline constexpr const wchar_t* volume = L"Volume";
inline constexpr const wchar_t* vas_level = L"VasLevel";
inline constexpr const wchar_t* path = L"Path";

// 1.0 as stored.
inline constexpr u32 fixed_one = 1048576;
// A stored fraction as a double, and back (truncated toward zero; negative
// values and not-a-number give 0, values beyond 4095 the largest stored).
double from_fixed(u32 value);
u32 to_fixed(double fraction);

}  // namespace settings

// The MP3 quality presets of the "Format" setting.
struct QualityPreset {
    s32 rate;     // Hz
    s32 bitrate;  // bit/s
};
// "Mp3Low" 22050 Hz at 32000 bit/s, "Mp3High" 44100 at 96000, and "Mp3Middle"
// and any other name 44100 at 64000; names compare exactly, case included.
QualityPreset quality_preset(const std::wstring& name);

// The gain of a "Boost" step: "Boost1" 2, "Boost2" 4, "Boost3" 8, "BoostOff"
// and any other name 1; names compare exactly.
s32 boost_gain(const std::wstring& name);
