#pragma once

#include "skin/elements/form.h"
#include "skin/store/skin_listener.h"

// Shown as a popup for one frame after the language changed: its first
// update rebuilds every screen from the store and closes it, so the rebuild
// happens outside the menu callback that chose the language.
class ReloadSkinForm : public SkinListener, public Form {
  public:
    explicit ReloadSkinForm(PropertiesImpl* store);
    ~ReloadSkinForm() override;

    void reload_skin(PropertiesImpl& props) override;
    void update(double dt) override;
};
