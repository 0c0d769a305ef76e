#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/types.h"
#include "document/document/document_listener.h"
#include "screens/track_panel.h"
#include "skin/app/application_menu_host.h"
#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/menu/menu_container.h"
#include "skin/store/skin_listener.h"

class Document;
class FormEdit;
class FormMain;
class Image;
class ProgressBar;
class TextElement;

// The screen shown while a recording runs, full-screen over the main list.
// Every frame it shows what the Document's record chain reports: the elapsed
// time, the time left on the recording's volume, the input level and the
// size of the file so far. Its buttons stop, pause and resume, rename (through
// its own FormEdit), choose the gain boost, switch the speakerphone during a
// call and set the voice-activation level by dragging.
//
// The title on btnName, set only by the rename dialog's OK, is the one the
// recording gets when it ends. It is applied when the Document reports the
// stop, whatever stopped it (the close button, the end of the call, a storage
// failure, Exit), and the screen then takes itself, its rename dialog and its
// menu off the form stack.
//
// Owned by FormMain, made again by each of its reloads; GUI thread only. The
// values shown come from the audio nodes' own locked getters; the screen takes
// no lock.
class FormRecording : public SkinListener,
                      public ButtonListener,
                      public MenuProvider,
                      public DocumentListener,
                      public Form {
  public:
    // How often, in seconds of frame time, the free space of the recording's
    // volume is asked again: asking the file system on every frame would let a
    // slow volume hold up the drawing.
    static constexpr double free_space_period = 1.0;

    FormRecording(PropertiesImpl* store, FormMain* owner);
    ~FormRecording() override;

    void reload_skin(PropertiesImpl& props) override;
    void update(double dt) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    void on_press(ButtonElement* sender, const ButtonEvent& e) override;
    void on_drag(ButtonElement* sender, DragEvent& e) override;
    void on_menu(int context, const std::wstring& name, std::wstring& caption,
                 std::vector<MenuItem>& items) override;
    void on_document_event(const DocumentEvent& event) override;
    // Shows the current track; with_title also puts its title on btnName, as
    // the main screen does before it shows this screen for a new recording.
    void refresh_track(bool with_title);

    // For the tests and the main screen.
    FormEdit* edit_form() const { return edit_form_.get(); }
    MenuContainer& menu() { return menu_; }
    ButtonElement* close_button() const { return btn_close_; }
    ButtonElement* pause_button() const { return btn_pause_; }
    ButtonElement* resume_button() const { return btn_resume_; }
    ButtonElement* name_button() const { return btn_name_; }
    ButtonElement* boost_button() const { return btn_boost_; }
    ButtonElement* speaker_on_button() const { return btn_speaker_on_; }
    ButtonElement* speaker_off_button() const { return btn_speaker_off_; }
    ButtonElement* vas_button() const { return btn_vas_; }
    Element* boost_on() const { return boost_on_; }
    Element* boost_off() const { return boost_off_; }
    Image* icon() const { return panel_.icon(); }
    TextElement* frm_artist() const { return panel_.artist(); }
    TextElement* frm_elapsed() const { return panel_.elapsed(); }
    TextElement* frm_left() const { return panel_.left(); }
    TextElement* frm_info() const { return panel_.info(); }
    TextElement* frm_size() const { return panel_.size(); }
    ProgressBar* pb_level() const { return pb_level_; }
    ProgressBar* pb_vas() const { return pb_vas_; }

  private:
    void show_pause_buttons();
    void show_speaker_buttons();
    // The recording ended: its title is applied, and every form of this screen
    // leaves the stack.
    void on_stopped();
    // Free bytes of the volume that holds the folder, asked at most once per
    // free_space_period of frame time (and at once for another folder).
    double free_space(const std::wstring& folder, double dt);

    TrackPanel panel_;
    ButtonElement* btn_close_ = nullptr;
    ButtonElement* btn_pause_ = nullptr;
    ButtonElement* btn_resume_ = nullptr;
    ButtonElement* btn_name_ = nullptr;
    ButtonElement* btn_boost_ = nullptr;
    ButtonElement* btn_speaker_on_ = nullptr;
    ButtonElement* btn_speaker_off_ = nullptr;
    ButtonElement* btn_vas_ = nullptr;
    ProgressBar* pb_level_ = nullptr;
    ProgressBar* pb_vas_ = nullptr;
    Element* boost_on_ = nullptr;   // inside btnBoost
    Element* boost_off_ = nullptr;  // inside btnBoost

    ApplicationMenuHost menu_host_;
    MenuContainer menu_;
    std::unique_ptr<FormEdit> edit_form_;
    FormMain* owner_;  // not owned

    // The recording whose title btnName holds; empty once its stop was seen,
    // so that the stop that begins the next recording renames nothing.
    std::wstring titled_path_;

    std::wstring free_space_folder_;
    double free_space_bytes_ = 0.0;
    double free_space_age_ = 0.0;
};
