// The main screen's popup menu: its levels and what its items do, and the
// move of recordings from main memory to the largest card.

#include "core/files/file_info.h"
#include "core/files/file_ops.h"
#include "core/keys/hardware_key.h"
#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/system/shell.h"
#include "document/document/document.h"
#include "document/names/file_names.h"
#include "platform/display/message_box.h"
#include "screens/form_main.h"
#include "screens/quick_record.h"
#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/framework/menu_item.h"
#include "skin/language/language_choice.h"
#include "skin/store/properties_impl.h"

namespace {

const wchar_t* const product = L"Vellomir";
const wchar_t* const default_style = L"MenuElement";
const wchar_t* const unchecked_style = L"MenuElementUnchecked";
const wchar_t* const boost_off = L"BoostOff";

const wchar_t* const formats[] = {L"Mp3Low", L"Mp3Middle", L"Mp3High"};
const wchar_t* const boosts[] = {L"Boost1", L"Boost2", L"Boost3"};

MenuItem item(const std::wstring& name) {
    return MenuItem(name, L"");
}

// A setting shown by its mark: checked when on, else in the unchecked style.
MenuItem setting_item(const std::wstring& name, bool on) {
    MenuItem i = item(name);
    i.checked = on;
    if (!on)
        i.style = unchecked_style;
    return i;
}

// The back item of a settings submenu: named "Settings", so that choosing it
// shows the settings again.
MenuItem back_item(PropertiesImpl& store) {
    return MenuItem(L"Settings", store.translate(L"Cancel"));
}

// The help page the language names, when it lies in the program's help
// folder: the link comes from a language file, so it may not climb out of the
// folder or name another place. Empty for a link that would.
std::wstring help_page(const std::wstring& link) {
    if (link.empty() || link[0] == L'\\' || link[0] == L'/' || link[0] == L'%' ||
        link.find(L':') != std::wstring::npos)
        return std::wstring();
    size_t start = 0;
    while (start <= link.size()) {
        size_t end = link.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = link.size();
        if (link.compare(start, end - start, L"..") == 0)
            return std::wstring();
        start = end + 1;
    }
    return L"%app_path%/help/" + link;
}

// --- The submenus -------------------------------------------------------------

void build_main_menu(FormMain&, std::vector<MenuItem>& items) {
    MenuItem buttons = item(L"Magic4Buttons");
    buttons.style = L"MenuElement4Buttons";
    items.push_back(buttons);
    items.push_back(item(L"File"));
    items.push_back(item(L"Settings"));
    items.push_back(item(L"Cancel"));
}

void build_file_menu(FormMain& form, std::vector<MenuItem>& items) {
    if (!form.filtered().empty())
        items.push_back(item(L"Delete"));
    if (form.can_move())
        items.push_back(item(L"Move"));
    items.push_back(item(L"Refresh"));
    items.push_back(item(L"Cancel"));
}

void build_settings_menu(FormMain& form, std::vector<MenuItem>& items) {
    const Document& doc = *Document::instance();
    items.push_back(setting_item(L"AutoRecord", doc.auto_record));
    items.push_back(setting_item(L"Speaker", doc.speaker));
    items.push_back(MenuItem(L"Format", form.store()->translate(doc.format)));
    items.push_back(setting_item(L"Boost", doc.boost != boost_off));
    if (HardwareKey::count_keys() != 0)
        items.push_back(item(L"QuickRecord"));
    if (has_several_languages())
        items.push_back(item(L"Language"));
    items.push_back(item(L"Cancel"));
}

// After a setting changed: stored, and the menu stays on the settings with
// the new marks.
void build_changed_settings_menu(FormMain& form, std::vector<MenuItem>& items) {
    Document::instance()->save_settings();
    build_settings_menu(form, items);
}

void build_format_menu(FormMain& form, std::vector<MenuItem>& items) {
    const Document& doc = *Document::instance();
    for (const wchar_t* format : formats) {
        MenuItem i = item(format);
        i.checked = doc.format == format;
        items.push_back(i);
    }
    items.push_back(back_item(*form.store()));
}

void build_boost_menu(FormMain& form, std::vector<MenuItem>& items) {
    const Document& doc = *Document::instance();
    MenuItem off = item(boost_off);
    if (doc.boost == boost_off)
        off.style = unchecked_style;
    items.push_back(off);
    for (const wchar_t* boost : boosts) {
        MenuItem i = item(boost);
        i.checked = doc.boost == boost;
        items.push_back(i);
    }
    items.push_back(back_item(*form.store()));
}

// --- What the items run ----------------------------------------------------------

void run_delete(FormMain& form, const std::wstring&) {
    form.ask_delete();
}

void run_refresh(FormMain&, const std::wstring&) {
    Document::instance()->refresh();
}

void run_move(FormMain& form, const std::wstring&) {
    form.move_records();
}

void toggle_auto_record(FormMain&, const std::wstring&) {
    Document& doc = *Document::instance();
    doc.set_auto_record(!doc.auto_record);
}

void toggle_speaker(FormMain&, const std::wstring&) {
    Document& doc = *Document::instance();
    doc.speaker = !doc.speaker;
}

void choose_format(FormMain&, const std::wstring& name) {
    Document::instance()->format = name;
}

void choose_boost(FormMain&, const std::wstring& name) {
    Document::instance()->set_boost(name);
}

void run_quick_record(FormMain& form, const std::wstring&) {
    if (QuickRecord* quick = form.quick_record()) {
        quick->load_keys();
        show_on_stack(quick, true);
    }
}

void run_minimize(FormMain&, const std::wstring&) {
    if (Application* app = Application::instance())
        app->minimize();
}

void run_help(FormMain& form, const std::wstring&) {
    // A missing page is the shell's to tell; the program says nothing.
    const std::wstring page = help_page(form.store()->translate(L"Help_link"));
    if (!page.empty())
        (void)os::execute_file(page, std::vector<std::wstring>());
    else
        os::log() << "FormMain::on_menu help link refused\n";
}

void run_about(FormMain& form, const std::wstring&) {
    form.about().open();
}

void run_exit(FormMain&, const std::wstring&) {
    Document::instance()->stop();
    if (Application* app = Application::instance())
        app->quit();
}

// One entry of the menu: the item's name, what choosing it runs, then how it
// builds the submenu it shows (either may be null).
struct MenuEntry {
    const wchar_t* name;
    void (*run)(FormMain& form, const std::wstring& name);
    void (*build)(FormMain& form, std::vector<MenuItem>& items);
};

// clang-format off
const MenuEntry menu_entries[] = {
    {L"MainMenu",    nullptr,            build_main_menu},
    {L"File",        nullptr,            build_file_menu},
    {L"Settings",    nullptr,            build_settings_menu},
    {L"Format",      nullptr,            build_format_menu},
    {L"Boost",       nullptr,            build_boost_menu},
    {L"Delete",      run_delete,         nullptr},
    {L"Refresh",     run_refresh,        nullptr},
    {L"Move",        run_move,           nullptr},
    {L"AutoRecord",  toggle_auto_record, build_changed_settings_menu},
    {L"Speaker",     toggle_speaker,     build_changed_settings_menu},
    {formats[0],     choose_format,      build_changed_settings_menu},
    {formats[1],     choose_format,      build_changed_settings_menu},
    {formats[2],     choose_format,      build_changed_settings_menu},
    {boost_off,      choose_boost,       build_changed_settings_menu},
    {boosts[0],      choose_boost,       build_changed_settings_menu},
    {boosts[1],      choose_boost,       build_changed_settings_menu},
    {boosts[2],      choose_boost,       build_changed_settings_menu},
    {L"QuickRecord", run_quick_record,   nullptr},
    {L"Minimize",    run_minimize,       nullptr},
    {L"Help",        run_help,           nullptr},
    {L"About",       run_about,          nullptr},
    {L"Exit",        run_exit,           nullptr},
};
// clang-format on

const MenuEntry* find_menu_entry(const std::wstring& name) {
    for (const MenuEntry& entry : menu_entries)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

}  // namespace

void FormMain::on_menu(int, const std::wstring& name, std::wstring&, std::vector<MenuItem>& items) {
    if (const MenuEntry* entry = find_menu_entry(name)) {
        if (entry->run)
            entry->run(*this, name);
        if (entry->build)
            entry->build(*this, items);
        return;
    }
    // What the table does not name may be the language menu or a language.
    if (language_menu(*store(), product, name, items, default_style))
        show_on_stack(&reload_form_, true);
}

bool FormMain::can_move() {
    if (Document::instance()->collect_locations().size() < 2)
        return false;
    const std::vector<RecordInfo>& records = Document::instance()->records;
    for (int record : filtered_)
        if (size_t(record) < records.size() && is_in_main_memory(records[size_t(record)].path))
            return true;
    return false;
}

// Each listed record of main memory goes to the recordings folder of the
// largest card, under its own name made unique there, so nothing on the card
// is replaced. The file system moves a file between volumes by a complete copy
// before it deletes the source, and refuses a file that is being written (the
// recording that runs). The first failure stops the move with a message; what
// moved before it stays moved.
void FormMain::move_records() {
    Document& doc = *Document::instance();
    const std::vector<Location> locations = doc.collect_locations();
    if (locations.size() < 2)
        return;
    // Cards follow main memory by ascending capacity: the last is the largest.
    const std::wstring target = os::native_path(locations.back().path);
    os::create_native_directory(target);

    // The events below may make the list anew; the records stay where they are.
    const std::vector<int> listed = filtered_;
    for (int record : listed) {
        if (record < 0 || size_t(record) >= doc.records.size())
            continue;
        const std::wstring path = doc.records[size_t(record)].path;
        if (!is_in_main_memory(path))
            continue;
        const std::wstring new_path =
            make_file_name(target, os::base_name(path), os::extension(path));
        if (!FileInfo(path).move_to(new_path)) {
            os::log() << "FormMain::move_records " << path << " not moved\n";
            PropertiesImpl& props = *store();
            const std::wstring fallback = product;
            platform::show_message_box(*props.get(L"skin_ProgramName", &fallback),
                                       props.translate(L"Sorry_cannot_move_files"),
                                       platform::MessageBoxIcon::warning);
            return;
        }
        doc.records[size_t(record)].path = new_path;
        doc.notify({DocumentEvent::recording_renamed, record});
    }
}
