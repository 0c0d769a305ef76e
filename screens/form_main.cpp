#include "screens/form_main.h"

#include <algorithm>

#include "core/files/file_ops.h"
#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/text/text.h"
#include "document/document/document.h"
#include "document/names/keypad_filter.h"
#include "document/recordings/record_info.h"
#include "screens/form_confirmation.h"
#include "screens/form_error.h"
#include "screens/form_recording.h"
#include "screens/form_view.h"
#include "screens/quick_record.h"
#include "screens/record_item.h"
#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/elements/button_element.h"
#include "skin/framework/menu_item.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/list/vlist.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"

namespace {

Document& document() {
    return *Document::instance();
}

// The icons' skin nodes, in the order of FormMain::icons_.
const wchar_t* const icon_nodes[6] = {L"main_memory",          L"main_memory_incoming",
                                      L"main_memory_outgoing", L"card",
                                      L"card_incoming",        L"card_outgoing"};

}  // namespace

FormMain::FormMain(PropertiesImpl* store)
    : SkinListener(store),
      menu_host_(store),
      menu_(0, &menu_host_, this, L"Menu", L"MenuElement"),
      keyboard_(store, this),
      keypad_(os::native_path(L"%app_path%/keyboard.txt")),
      about_(store, L"1.01"),
      reload_form_(store) {
    // The list starts with whatever the Document holds already; its events
    // keep it in step from here on.
    apply_filter();
    reload_skin(*store);
}

FormMain::~FormMain() {
    // The reverse of their making; none may stay on the stack once gone.
    discard_screen(error_);
    discard_screen(confirmation_);
    discard_screen(quick_record_);
    discard_screen(view_);
    discard_screen(recording_);
    close_on_stack(&reload_form_);
    close_on_stack(&about_);
    close_on_stack(&menu_);
    close_on_stack(this);
}

void FormMain::reload_skin(PropertiesImpl& props) {
    if (!load_from_skin(props, L"FormMain"))
        throw_node_not_found_in_skin(L"FormMain");
    bind_button(btn_record_, this, L"btnRecord", this);
    bind_button(btn_filter_, this, L"btnFilter", this);
    bind_button(btn_close_filter_, this, L"btnCloseFilter", this);
    bind_button(btn_menu_, this, L"btnMenu", this);
    list_ = bind_as<VList>(this, L"list", this);
    list_->set_source(this);
    list_border_min_ = list_->scroll_border_min();
    list_border_max_ = list_->scroll_border_max();
    keyboard_.bind(this);

    props.get_color(highlight_, props.find_node(L"filtered_color"), L"color", Color{0, 0, 0, 255});
    for (int i = 0; i < 6; ++i)
        props.get_picture(icons_[i], props.find_node(icon_nodes[i]), L"src", Picture());
    // The menu is no skin listener of its own; it takes the new skin here.
    menu_.reload_skin();

    discard_screen(recording_);
    recording_ = std::make_unique<FormRecording>(store(), this);
    discard_screen(view_);
    view_ = std::make_unique<FormView>(store(), this);
    discard_screen(quick_record_);
    quick_record_ = std::make_unique<QuickRecord>(store());
    discard_screen(confirmation_);
    confirmation_ = std::make_unique<FormConfirmation>(store(), this);
    discard_screen(error_);
    error_ = std::make_unique<FormError>(store());
    // A question that was open went with its dialog.
    delete_paths_.clear();

    list_->reset(int(filtered_.size()));
    btn_close_filter_->set_visible(false);
    hide_keypad(false);
}

void FormMain::on_select(VList* sender, const int& index) {
    if (sender != list_ || index < 0 || size_t(index) >= filtered_.size())
        return;
    const std::wstring path = document().records[size_t(filtered_[size_t(index)])].path;
    // A file that does not play still opens the player, which shows it stopped.
    (void)document().play(path, 0);
    view_->refresh_track(true);
    show_on_stack(view_.get(), false);
}

std::unique_ptr<VListItem> FormMain::create_item(VList*, int) {
    return std::make_unique<RecordItem>(store(), this);
}

void FormMain::on_click(ButtonElement* sender, const ButtonEvent&) {
    if (!sender)
        return;
    if (sender == btn_record_) {
        // A start that fails says why; the list stays as it was.
        if (!document().record(false, L"", L"", 0) && !document().record_failure.empty())
            show_record_failure(document().record_failure);
    } else if (sender == btn_filter_) {
        btn_filter_->set_visible(false);
        btn_close_filter_->set_visible(true);
        show_keypad();
    } else if (sender == btn_close_filter_) {
        close_filter();
    } else if (sender == btn_menu_) {
        menu_.show_menu(L"MainMenu", L"", true);
    } else if (confirmation_ && sender == confirmation_->ok_button()) {
        delete_asked();
    }
}

void FormMain::on_key(const std::wstring& key) {
    // Nothing is listed: more keys cannot bring anything back.
    if (filtered_.empty())
        return;
    filter_ += key;
    apply_filter();
    list_->reset(int(filtered_.size()));
}

void FormMain::on_backspace(ButtonElement*, const ButtonEvent&) {
    if (filter_.empty()) {
        close_filter();
        return;
    }
    filter_.pop_back();
    apply_filter();
    list_->reset(int(filtered_.size()));
}

int FormMain::listed_position(int record) const {
    const auto it = std::lower_bound(filtered_.begin(), filtered_.end(), record);
    return it != filtered_.end() && *it == record ? int(it - filtered_.begin()) : -1;
}

void FormMain::on_document_event(const DocumentEvent& event) {
    switch (event.code) {
        case DocumentEvent::list_reloaded:
            close_filter();
            break;
        case DocumentEvent::recording_inserted: {
            apply_filter();
            const int pos = listed_position(event.index);
            if (pos >= 0)
                list_->on_item_inserted(pos);
            break;
        }
        case DocumentEvent::recording_removed: {
            const int pos = listed_position(event.index);
            // filtered_ follows the Document before the list hears of it, so a
            // row it refills never looks up the removed record.
            apply_filter();
            if (pos >= 0)
                list_->on_item_removed(pos);
            break;
        }
        case DocumentEvent::recording_renamed: {
            const int pos = listed_position(event.index);
            if (pos >= 0)
                list_->on_item_changed(pos);
            break;
        }
        case DocumentEvent::recording_started: {
            close_filter();
            const auto it = std::lower_bound(filtered_.begin(), filtered_.end(), event.index);
            list_->scroll_to_index(int(it - filtered_.begin()));
            recording_->refresh_track(true);
            show_on_stack(recording_.get(), false);
            break;
        }
        case DocumentEvent::recording_continued:
            recording_->refresh_track(true);
            show_on_stack(recording_.get(), false);
            break;
        case DocumentEvent::storage_problem:
            show_error(L"Sorry_card_problem");
            break;
        case DocumentEvent::writer_failed:
            show_error(L"Sorry_no_memory");
            break;
        case DocumentEvent::device_too_slow:
            show_error(L"Sorry_too_slow_device");
            break;
        default:
            break;
    }
}

void FormMain::show_error(const std::wstring& key) {
    show_error_text(store()->translate(key));
}

void FormMain::show_record_failure(const std::wstring& reason) {
    const std::wstring text =
        store()->translate(L"Record_failed") + L" " + store()->translate(reason);
    os::log() << "FormMain::record failed:" << text << "\n";
    show_error_text(text);
}

void FormMain::show_error_text(const std::wstring& text) {
    if (TextElement* shown = error_->text())
        shown->set_text(text);
    show_on_stack(error_.get(), true);
}

void FormMain::ask_delete() {
    const std::vector<RecordInfo>& records = document().records;
    delete_paths_.clear();
    delete_paths_.reserve(filtered_.size());
    for (int index : filtered_) delete_paths_.push_back(records[size_t(index)].path);
    const std::wstring question = os::replace_all(
        store()->translate(L"Confirm_deleting"), L"%count%", std::to_wstring(delete_paths_.size()));
    if (TextElement* text = confirmation_->text())
        text->set_text(question);
    show_on_stack(confirmation_.get(), true);
}

void FormMain::delete_asked() {
    os::log() << "os::delete_file 3\n";
    // The records the question counted, found again by path: events since
    // (a recording that started, a rescan) may have moved or changed them.
    std::vector<std::wstring> paths;
    paths.swap(delete_paths_);
    Document& doc = document();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        // The file being recorded is refused by the sharing rule and stays.
        if (!os::delete_file(*it)) {
            os::log() << "FormMain::delete_asked " << *it << " not deleted\n";
            continue;
        }
        const int index = find_record(doc.records, *it);
        if (index >= 0)
            (void)doc.erase_record_at(size_t(index));
    }
    close_filter();
}

void FormMain::apply_filter() {
    const std::vector<RecordInfo>& records = document().records;
    filtered_.clear();
    if (filter_.empty()) {
        filtered_.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i) filtered_.push_back(int(i));
        return;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (t9_find(os::to_lower(records[i].artist), filter_, keypad_) >= 0 ||
            t9_find(os::to_lower(records[i].title), filter_, keypad_) >= 0)
            filtered_.push_back(int(i));
    }
}

void FormMain::close_filter() {
    btn_filter_->set_visible(true);
    btn_close_filter_->set_visible(false);
    filter_.clear();
    apply_filter();
    list_->reset(int(filtered_.size()));
    hide_keypad(true);
}

void FormMain::show_keypad() {
    keyboard_.show();
    const Element* keypad = keyboard_.element();
    if (!keypad)
        return;
    const int covered = list_->y() + list_->height() - keypad->y();
    list_->set_scroll_borders(list_border_min_, list_border_max_ + std::max(0, covered));
}

void FormMain::hide_keypad(bool animated) {
    keyboard_.hide(animated);
    list_->set_scroll_borders(list_border_min_, list_border_max_);
}

const Picture& FormMain::record_icon(const std::wstring& album, const std::wstring& path) const {
    static const std::wstring main_memory = os::native_path(L"%my_documents%");
    const int place = os::is_inside(main_memory, path) ? 0 : 3;
    if (album == L"Incoming")
        return icons_[place + 1];
    if (album == L"Outgoing")
        return icons_[place + 2];
    return icons_[place];
}
