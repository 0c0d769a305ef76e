#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/document/document_listener.h"
#include "document/document/track_info.h"
#include "screens/track_panel.h"
#include "skin/app/application_menu_host.h"
#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/menu/menu_container.h"
#include "skin/store/skin_listener.h"

class ButtonElement;
class FormConfirmation;
class FormEdit;
class FormMain;
class Image;
class ProgressBar;
class TextElement;

// The player screen: the Document's current track with its position, the time
// left, the output level and the volume, redrawn every frame. Its buttons stop
// and close (giving the recording the title typed meanwhile), play, pause,
// rename and open the menu (delete after a question, continue recording into
// the file, send it by mail); two sliders set the volume and the position.
//
// The main screen builds it and shows it after play has started; it closes
// itself on close, after a confirmed delete and after a continued recording.
// Its rename and delete dialogs are its own and made again on every reload.
//
// It shows and acts on the recording it was opened for, not on whatever the
// Document's current track is by then: a call recorded while the player lies
// under the recording screen makes another track current, and the player
// then still shows its own recording (stopped), and its close, title, delete,
// play and append apply to that recording alone.
// GUI thread only; the player's values are read through its locked getters.
class FormView : public SkinListener,
                 public ButtonListener,
                 public MenuProvider,
                 public DocumentListener,
                 public Form {
  public:
    // owner is not owned; it gives the track's location picture.
    FormView(PropertiesImpl* store, FormMain* owner);
    ~FormView() override;

    void reload_skin(PropertiesImpl& props) override;
    void update(double dt) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    // Releasing either slider saves the settings (the volume is one).
    void on_press(ButtonElement* sender, const ButtonEvent& e) override;
    void on_drag(ButtonElement* sender, DragEvent& e) override;
    void on_menu(int context, const std::wstring& name, std::wstring& caption,
                 std::vector<MenuItem>& items) override;
    void on_document_event(const DocumentEvent& event) override;
    // Shows the player's recording from its start. with_title makes the
    // current track the player's recording (as the main screen opens it) and
    // puts its title on the rename button, replacing what was typed.
    void refresh_track(bool with_title);
    // The recording the player was opened for (the current track until it is).
    const TrackInfo& recording() const;

    // The bar takes (value - low) / (high - low), or 0 when high <= low.
    static void set_progress(ProgressBar* bar, double low, double high, double value);

    // The mail program and how it is told the file to attach.
    static constexpr const wchar_t* mail_program = L"%windows%/Tmail.exe";
    static constexpr const wchar_t* attach_option = L"-attach";

    // --- for the owner and tests ---
    ButtonElement* close_button() const { return btn_close_; }
    ButtonElement* play_button() const { return btn_play_; }
    ButtonElement* pause_button() const { return btn_pause_; }
    ButtonElement* menu_button() const { return btn_menu_; }
    ButtonElement* name_button() const { return btn_name_; }
    ButtonElement* volume_button() const { return btn_volume_; }
    ButtonElement* position_button() const { return btn_position_; }
    TextElement* elapsed_text() const { return panel_.elapsed(); }
    TextElement* left_text() const { return panel_.left(); }
    TextElement* artist_text() const { return panel_.artist(); }
    TextElement* info_text() const { return panel_.info(); }
    TextElement* size_text() const { return panel_.size(); }
    Image* icon() const { return panel_.icon(); }
    ProgressBar* level_bar() const { return pb_level_; }
    ProgressBar* volume_bar() const { return pb_volume_; }
    ProgressBar* position_bar() const { return pb_position_; }
    MenuContainer& menu() { return menu_; }
    FormEdit* edit_form() const { return form_edit_.get(); }
    FormConfirmation* confirmation() const { return form_confirmation_.get(); }

  private:
    // The Document's current track is the player's recording.
    bool is_current() const;
    // Play shown while stopped or paused, pause while playing.
    void show_playing(bool playing);
    // The slider's value under the event's point, on the slider button's own box.
    static double slider_value(const ButtonElement* slider, const DragEvent& e);

    TrackPanel panel_;
    ButtonElement* btn_close_ = nullptr;  // children of the tree
    ButtonElement* btn_play_ = nullptr;
    ButtonElement* btn_pause_ = nullptr;
    ButtonElement* btn_menu_ = nullptr;
    ButtonElement* btn_name_ = nullptr;
    ButtonElement* btn_volume_ = nullptr;
    ButtonElement* btn_position_ = nullptr;
    ProgressBar* pb_level_ = nullptr;
    ProgressBar* pb_volume_ = nullptr;
    ProgressBar* pb_position_ = nullptr;
    ApplicationMenuHost menu_host_;
    MenuContainer menu_;
    std::unique_ptr<FormEdit> form_edit_;
    std::unique_ptr<FormConfirmation> form_confirmation_;
    FormMain* owner_;  // not owned
    // The recording the player was opened for; no path until it is opened.
    TrackInfo recording_;
    // The recording the open delete question asks about.
    std::wstring delete_path_;
};
