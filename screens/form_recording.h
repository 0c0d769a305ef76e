#pragma once

#include "document/document/document_listener.h"
#include "skin/framework/element_listeners.h"
#include "skin/framework/skin_listener.h"
#include "skin/input/form.h"

class FormMain;

// The recording screen. (Placeholder declaration until the screen is built;
// the members below are what the main screen uses.)
class FormRecording : public SkinListener,
                      public ButtonListener,
                      public MenuProvider,
                      public DocumentListener,
                      public Form {
  public:
    FormRecording(PropertiesImpl* store, FormMain* owner);
    ~FormRecording() override;

    void reload_skin(PropertiesImpl& props) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    void on_menu(int context, const std::wstring& name, std::wstring& caption,
                 std::vector<MenuItem>& items) override;
    void on_document_event(const DocumentEvent& event) override;
    // Shows the current track; with_title also its title.
    void refresh_track(bool with_title);

  private:
    FormMain* owner_;  // not owned
};
