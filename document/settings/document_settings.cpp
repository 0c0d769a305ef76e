// The Document's settings: read in two steps, applied to the nodes, written back.

#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/registry/registry.h"
#include "core/text/text.h"
#include "core/time/stop_watch.h"
#include "document/document/document.h"
#include "document/settings/quality_presets.h"

void Document::load_first_things() {
    TickCounter watch;
    const std::wstring& key = settings::key();
    // A missing setting keeps its default.
    (void)os::reg_get_bool(key, settings::speaker, &speaker);
    (void)os::reg_get_string(key, settings::format, &format);
    (void)os::reg_get_string(key, settings::boost, &boost);
    u32 vas_level = 0;
    (void)os::reg_get_dword(key, settings::vas_level, &vas_level);
    set_boost(boost);
    // The threshold is a fraction of full scale: above 1.0 no sound could reach
    // it, and every recording would be cut to nothing by voice activation.
    if (vas_level > settings::fixed_one)
        vas_level = settings::fixed_one;
    level_meter.set_threshold(settings::from_fixed(vas_level));
    os::log() << "load_first_things:" << watch.lap() << "\n";
}

void Document::load_secondary_things() {
    TickCounter watch;
    const std::wstring& key = settings::key();
    // A missing setting keeps its default.
    (void)os::reg_get_bool(key, settings::auto_record, &auto_record);
    u32 volume = settings::fixed_one;
    (void)os::reg_get_dword(key, settings::volume, &volume);
    player.set_volume(settings::from_fixed(volume));
    set_auto_record(auto_record);
    if (track.path.empty()) {
        (void)os::reg_get_string(key, settings::path, &track.path);
        on_file(folder_scanner, track.path);
    }
    for (const Location& location : collect_locations()) folder_scanner.start(location.path, true);
    os::log() << "load_secondary_things:" << watch.lap() << "\n";
}

void Document::save_settings() {
    const std::wstring& key = settings::key();
    // A setting that cannot be written keeps its value for this run only.
    (void)os::reg_set_dword(key, settings::auto_record, auto_record ? 1 : 0);
    (void)os::reg_set_dword(key, settings::speaker, speaker ? 1 : 0);
    (void)os::reg_set_string(key, settings::format, format);
    (void)os::reg_set_string(key, settings::boost, boost);
    (void)os::reg_set_dword(key, settings::volume, settings::to_fixed(player.volume()));
    (void)os::reg_set_dword(key, settings::vas_level, settings::to_fixed(level_meter.threshold()));
    os::reg_flush();
}

void Document::set_auto_record(bool on) {
    if (on) {
        std::wstring command;
        command << L"\"" << os::expand_path(L"%app_full_name%") << L"\" call";
        if (call_notification.set && call_notification.set(command))
            auto_record = true;
    } else {
        if (call_notification.stop && call_notification.stop())
            auto_record = false;
    }
}

void Document::set_boost(const std::wstring& name) {
    boost = name;
    boost_filter.set_level(boost_gain(name));
}
