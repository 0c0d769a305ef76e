#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/document/document_listener.h"
#include "screens/about_container.h"
#include "screens/filtered_text.h"
#include "screens/keyboard_container.h"
#include "screens/keyboard_listener.h"
#include "screens/reload_skin_form.h"
#include "skin/app/application_menu_host.h"
#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/menu/menu_container.h"
#include "skin/render/geometry.h"
#include "skin/render/picture.h"
#include "skin/store/skin_listener.h"

class ButtonElement;
class FormConfirmation;
class FormError;
class FormRecording;
class FormView;
class QuickRecord;
class VList;

// The recordings list, the screen the user lives in, and the owner of every
// other screen. The list shows the Document's records through filtered_: the
// indices, ascending, of the records whose artist or title the typed keypad
// keys match (all of them while nothing is typed); row i shows record
// filtered_[i]. The screen follows the Document's events to keep filtered_
// and the rows in step, and opens the recording screen and the error dialog
// when they say so.
//
// Every reload of the skin or the language binds the children anew and makes
// the owned screens and dialogs again, so they take the new skin and texts;
// the filter and filtered_ survive it. The owned screens are never deleted
// while they stand on the Application's stack (discard_screen closes them
// first). GUI thread only.
class FormMain : public SkinListener,
                 public ListSource,
                 public virtual ElementListener,
                 public ButtonListener,
                 public MenuProvider,
                 public KeyboardListener,
                 public DocumentListener,
                 public Form {
  public:
    // The store is not owned and outlives the screen; the Document must exist.
    explicit FormMain(PropertiesImpl* store);
    ~FormMain() override;

    void reload_skin(PropertiesImpl& props) override;

    // ListSource: a tapped row plays its recording and opens the player, also
    // when the recording does not play.
    void on_select(VList* sender, const int& index) override;
    std::unique_ptr<VListItem> create_item(VList* sender, int index) override;

    void on_click(ButtonElement* sender, const ButtonEvent& e) override;

    // The main menu and its actions (form_main_menu.cpp).
    void on_menu(int context, const std::wstring& name, std::wstring& caption,
                 std::vector<MenuItem>& items) override;
    // Some listed record lies in main memory and there is a card to move it to.
    bool can_move();
    // Moves the listed records of main memory to the largest card.
    void move_records();

    // KeyboardListener: a key narrows the list; backspace widens it again,
    // and on an empty filter ends filtering.
    void on_key(const std::wstring& key) override;
    void on_backspace(ButtonElement* sender, const ButtonEvent& e) override;

    void on_document_event(const DocumentEvent& event) override;

    // Asks whether to delete the listed records. The question counts the
    // records listed now and remembers their paths; its OK deletes exactly
    // those (a file that cannot be deleted, such as the one being recorded,
    // stays listed), whatever the list shows by then.
    void ask_delete();

    // filtered_ made again from the Document's records and the filter.
    void apply_filter();
    // Ends filtering: the filter cleared, every record listed, the keypad
    // hidden with its animation.
    void close_filter();

    // The list picture for a recording: main memory or card, plain, incoming
    // or outgoing (by the album).
    const Picture& record_icon(const std::wstring& album, const std::wstring& path) const;

    // --- what the other screens and the menus use ---
    const std::vector<int>& filtered() const { return filtered_; }
    const std::wstring& filter() const { return filter_; }
    const KeypadMap& keypad() const { return keypad_; }
    const Color& highlight() const { return highlight_; }
    VList* list() const { return list_; }
    MenuContainer& menu() { return menu_; }
    KeyboardContainer& keyboard() { return keyboard_; }
    FormRecording* recording() const { return recording_.get(); }
    FormView* view() const { return view_.get(); }
    QuickRecord* quick_record() const { return quick_record_.get(); }
    FormConfirmation* confirmation() const { return confirmation_.get(); }
    FormError* error() const { return error_.get(); }
    AboutContainer& about() { return about_; }
    ReloadSkinForm& reload_form() { return reload_form_; }
    ButtonElement* record_button() const { return btn_record_; }
    ButtonElement* filter_button() const { return btn_filter_; }
    ButtonElement* close_filter_button() const { return btn_close_filter_; }
    ButtonElement* menu_button() const { return btn_menu_; }
    // The paths the open delete question would delete.
    const std::vector<std::wstring>& paths_to_delete() const { return delete_paths_; }

  private:
    // Deletes the remembered paths, then ends filtering.
    void delete_asked();
    // The error dialog with the translation of key.
    void show_error(const std::wstring& key);
    // The error dialog with "Record_failed" and the translated reason.
    void show_record_failure(const std::wstring& reason);
    // The error dialog with this text.
    void show_error_text(const std::wstring& text);
    // The position of the record in filtered_, or -1 when it is not listed.
    int listed_position(int record) const;
    // The keypad lies over the lower part of the list; while it shows, the
    // list's end border grows by that part so that its last rows can still
    // be scrolled above the keypad.
    void show_keypad();
    void hide_keypad(bool animated);

    ButtonElement* btn_record_ = nullptr;  // in the form's tree
    ButtonElement* btn_filter_ = nullptr;
    ButtonElement* btn_close_filter_ = nullptr;
    ButtonElement* btn_menu_ = nullptr;
    VList* list_ = nullptr;
    int list_border_min_ = 0;  // the skin's scroll borders of the list
    int list_border_max_ = 0;
    ApplicationMenuHost menu_host_;
    MenuContainer menu_;
    KeyboardContainer keyboard_;
    KeypadDictionary keypad_;
    std::unique_ptr<FormRecording> recording_;
    std::unique_ptr<FormView> view_;
    std::unique_ptr<QuickRecord> quick_record_;
    std::unique_ptr<FormConfirmation> confirmation_;
    std::unique_ptr<FormError> error_;
    AboutContainer about_;
    ReloadSkinForm reload_form_;
    std::vector<int> filtered_;
    std::wstring filter_;
    Color highlight_{0, 0, 0, 255};
    // Main memory, its incoming and outgoing calls, then the same for a card.
    Picture icons_[6];
    std::vector<std::wstring> delete_paths_;
};
