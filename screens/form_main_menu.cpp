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
#include "skin/language/language_choice.h"
#include "skin/menu/menu_item.h"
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

template <size_t N>
bool one_of(const std::wstring& name, const wchar_t* const (&names)[N]) {
    for (const wchar_t* n : names)
        if (name == n)
            return true;
    return false;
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

}  // namespace

void FormMain::on_menu(int context, const std::wstring& name, std::wstring& caption,
                       std::vector<MenuItem>& items) {
    Document& doc = *Document::instance();
    PropertiesImpl& props = *store();
    Application* app = Application::instance();

    if (name == L"MainMenu") {
        MenuItem buttons = item(L"Magic4Buttons");
        buttons.style = L"MenuElement4Buttons";
        items.push_back(buttons);
        items.push_back(item(L"File"));
        items.push_back(item(L"Settings"));
        items.push_back(item(L"Cancel"));
    } else if (name == L"File") {
        if (!filtered_.empty())
            items.push_back(item(L"Delete"));
        if (can_move())
            items.push_back(item(L"Move"));
        items.push_back(item(L"Refresh"));
        items.push_back(item(L"Cancel"));
    } else if (name == L"Settings") {
        items.push_back(setting_item(L"AutoRecord", doc.auto_record));
        items.push_back(setting_item(L"Speaker", doc.speaker));
        items.push_back(MenuItem(L"Format", props.translate(doc.format)));
        items.push_back(setting_item(L"Boost", doc.boost != boost_off));
        if (HardwareKey::count_keys() != 0)
            items.push_back(item(L"QuickRecord"));
        if (has_several_languages())
            items.push_back(item(L"Language"));
        items.push_back(item(L"Cancel"));
    } else if (name == L"Format") {
        for (const wchar_t* format : formats) {
            MenuItem i = item(format);
            i.checked = doc.format == format;
            items.push_back(i);
        }
        items.push_back(back_item(props));
    } else if (name == L"Boost") {
        MenuItem off = item(boost_off);
        if (doc.boost == boost_off)
            off.style = unchecked_style;
        items.push_back(off);
        for (const wchar_t* boost : boosts) {
            MenuItem i = item(boost);
            i.checked = doc.boost == boost;
            items.push_back(i);
        }
        items.push_back(back_item(props));
    } else if (name == L"Delete") {
        ask_delete();
    } else if (name == L"Refresh") {
        doc.refresh();
    } else if (name == L"Move") {
        // Nothing of the languages is chosen here.
        move_records();
        return;
    } else if (name == L"AutoRecord" || name == L"Speaker" || one_of(name, formats) ||
               name == boost_off || one_of(name, boosts)) {
        if (name == L"AutoRecord")
            doc.set_auto_record(!doc.auto_record);
        else if (name == L"Speaker")
            doc.speaker = !doc.speaker;
        else if (one_of(name, formats))
            doc.format = name;
        else
            doc.set_boost(name);
        doc.save_settings();
        // The menu stays on the settings, with the new marks.
        on_menu(context, L"Settings", caption, items);
    } else if (name == L"QuickRecord") {
        if (quick_record_) {
            quick_record_->load_keys();
            show_on_stack(quick_record_.get(), true);
        }
    } else if (name == L"Minimize") {
        if (app)
            app->minimize();
    } else if (name == L"Help") {
        // A missing page is the shell's to tell; the program says nothing.
        const std::wstring page = help_page(props.translate(L"Help_link"));
        if (!page.empty())
            (void)os::execute_file(page, std::vector<std::wstring>());
        else
            os::log() << "FormMain::on_menu help link refused\n";
    } else if (name == L"About") {
        about_.open();
    } else if (name == L"Exit") {
        doc.stop();
        if (app)
            app->quit();
    }

    if (language_menu(props, product, name, items, default_style))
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
