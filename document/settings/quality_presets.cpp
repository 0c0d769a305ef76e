#include "document/settings/quality_presets.h"

namespace settings {

const std::wstring& key() {
    static const std::wstring text =
        std::wstring(L"HKEY_CURRENT_USER\\Software\\DORV\\") + L"Vellomir";
    return text;
}

double from_fixed(u32 value) {
    return double(value) / double(fixed_one);
}

u32 to_fixed(double fraction) {
    const double scaled = fraction * double(fixed_one);
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 4294967295.0)
        return 4294967295u;
    return u32(scaled);
}

}  // namespace settings

QualityPreset quality_preset(const std::wstring& name) {
    if (name == L"Mp3Low")
        return {22050, 32000};
    if (name == L"Mp3High")
        return {44100, 96000};
    return {44100, 64000};
}

s32 boost_gain(const std::wstring& name) {
    if (name == L"Boost1")
        return 2;
    if (name == L"Boost2")
        return 4;
    if (name == L"Boost3")
        return 8;
    return 1;
}
