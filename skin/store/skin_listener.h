#pragma once

class PropertiesImpl;

// Told when its store has loaded a new skin or language: every screen, popup
// menu and the About view rebuild themselves from the store in reload_skin.
// The listener adds itself to its store's list when it is made and takes
// itself off when it goes, so a destroyed screen is never called; the store
// must outlive it.
class SkinListener {
  public:
    explicit SkinListener(PropertiesImpl* store);
    virtual ~SkinListener();
    SkinListener(const SkinListener&) = delete;
    SkinListener& operator=(const SkinListener&) = delete;

    virtual void reload_skin(PropertiesImpl& props) = 0;

    PropertiesImpl* store() const { return store_; }

  private:
    PropertiesImpl* store_;
};
