#include "document/document/track_info.h"

#include "core/text/text.h"
#include "document/settings/quality_presets.h"

std::wstring TrackInfo::format_text() const {
    std::wstring text;
    text << rate / 1000 << L"kHz " << bits << L"bit";
    if (bitrate != 0)
        text << L" " << bitrate / 1000 << L"kbps";
    return text;
}

void TrackInfo::apply_preset(const std::wstring& preset_name) {
    const QualityPreset preset = quality_preset(preset_name);
    format = L"mp3";
    duration = 0.0;
    channels = 1;
    bits = 16;
    rate = preset.rate;
    bitrate = preset.bitrate;
}
