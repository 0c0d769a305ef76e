#pragma once

#include <string>

#include "document/document/document_listener.h"
#include "screens/keyboard_listener.h"
#include "skin/framework/element_listeners.h"
#include "skin/framework/skin_listener.h"
#include "skin/input/form.h"
#include "skin/render/picture.h"

class AboutContainer;
class ReloadSkinForm;

// The recordings list, the screen the user lives in, and the owner of every
// other screen. (Placeholder declaration until the screen is built; the
// members below are what the other screens use.)
class FormMain : public SkinListener,
                 public ListSource,
                 public ButtonListener,
                 public MenuProvider,
                 public KeyboardListener,
                 public DocumentListener,
                 public Form {
  public:
    explicit FormMain(PropertiesImpl* store);
    ~FormMain() override;

    void reload_skin(PropertiesImpl& props) override;
    void on_select(VList* sender, const int& index) override;
    std::unique_ptr<VListItem> create_item(VList* sender, int index) override;
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    void on_menu(int context, const std::wstring& name, std::wstring& caption,
                 std::vector<MenuItem>& items) override;
    void on_key(const std::wstring& key) override;
    void on_backspace(ButtonElement* sender, const ButtonEvent& e) override;
    void on_document_event(const DocumentEvent& event) override;

    // The list picture for a recording: main memory or card, plain, incoming
    // or outgoing.
    const Picture& record_icon(const std::wstring& album, const std::wstring& path) const;

  private:
    Picture icons_[6];
};
