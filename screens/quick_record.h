#pragma once

#include <memory>
#include <vector>

#include "core/keys/hardware_key.h"
#include "skin/elements/element_listeners.h"
#include "skin/elements/form.h"
#include "skin/render/geometry.h"
#include "skin/store/skin_listener.h"

class ButtonElement;
class VList;

// The popup that binds one of the device's hardware buttons to quick
// recording: the bound button starts the program with "record". At most one
// button is bound at a time; choosing the bound one again frees it. The
// bindings live in the system and outlast the program.
//
// Made by the main screen with an empty list; the settings menu fills it
// (load_keys) just before it shows it. GUI thread only.
class QuickRecord : public SkinListener, public ButtonListener, public ListSource, public Form {
  public:
    // Throws the skin's exceptions when "QuickRecord" or its "btnOk" or "list"
    // is missing.
    explicit QuickRecord(PropertiesImpl* store);
    ~QuickRecord() override;

    void reload_skin(PropertiesImpl& props) override;
    // btnOk closes the form; other senders are ignored.
    void on_click(ButtonElement* sender, const ButtonEvent& e) override;
    // Binds the chosen button unless it is bound, and frees every other bound
    // one (the chosen too, when it was bound). A row shows its key as the
    // record holds it after the call: a binding that could not be written
    // leaves the row as it was.
    void on_select(VList* sender, const int& index) override;
    std::unique_ptr<VListItem> create_item(VList* sender, int index) override;
    // Enumerates the device's keys afresh, just before the form is shown.
    void load_keys();
    // Shows these keys (what load_keys does with the device's).
    void set_keys(std::vector<HardwareKey> keys);

    const std::vector<HardwareKey>& keys() const { return keys_; }
    const Color& icon_color() const { return icon_color_; }
    ButtonElement* ok_button() const { return btn_ok_; }
    VList* list() const { return list_; }

  private:
    ButtonElement* btn_ok_ = nullptr;
    VList* list_ = nullptr;
    Color icon_color_{0, 0, 0, 255};
    std::vector<HardwareKey> keys_;
};
