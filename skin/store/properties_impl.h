#pragma once

#include <string>
#include <vector>

#include "core/base/shared_buffer.h"
#include "core/base/types.h"
#include "skin/framework/screen_info.h"
#include "skin/language/dictionary.h"
#include "skin/render/geometry.h"
#include "skin/render/picture.h"
#include "skin/store/skin_font.h"
#include "skin/store/skin_format.h"

// The skin store: one compiled skin loaded whole into memory and queried in
// place, with typed lookups by node and key. It is also the language table
// (its Dictionary part), which a change of skin leaves as it is.
//
// Ownership: the store owns the file's bytes, the pictures, the fonts and the
// strings. Node pointers, and the font, string and picture results that point
// into the store, stay valid until the store dies or Properties::load_skin
// replaces its skin; whoever needs a picture or a font longer keeps a copy.
// The listeners are not owned: each SkinListener adds itself when it is made
// and takes itself off when it goes.
//
// A file is checked from end to end before it is used (skin_image.h): a file
// that is short, malformed or names a picture that does not load leaves the
// store invalid, and load_skin leaves the store it was given as it was. Only
// what the skin holds is trusted after that check; lookups never throw.
//
// GUI thread only; no locks.

class SkinListener;
// A node record inside a store's image; only ever handled by pointer.
class SkinNode;

class PropertiesImpl : public Dictionary {
  public:
    // An empty, invalid store.
    PropertiesImpl();
    // Loads the skin file; the store is valid or not, and nothing is thrown.
    // Screens of 192 dots per inch or more double every point and picture
    // corner and make fonts at scale 2.
    PropertiesImpl(const std::wstring& path, const ScreenInfo& screen);
    ~PropertiesImpl() override;
    PropertiesImpl(const PropertiesImpl&) = delete;
    PropertiesImpl& operator=(const PropertiesImpl&) = delete;

    // Exchanges the skins; the language tables and the listeners stay with
    // their stores.
    void swap(PropertiesImpl& other);

    bool is_valid() const { return header_ != nullptr; }
    // 1 when the skin was loaded for a screen of 192 dots per inch or more.
    int shift() const { return shift_; }

    // The top-level node of that name; null when none (or no skin is loaded).
    const SkinNode* find_node(const std::wstring& name) const;
    int child_count(const SkinNode* node) const;
    // The i-th child (0 <= i < child_count).
    const SkinNode* child(const SkinNode* node, int i) const;
    // Whether the node's array of that kind holds at least one record, whatever
    // its names: some loads change a group of values only when the node says
    // anything of that kind. False for a null node or a store without skin.
    bool has_records(const SkinNode* node, skin_format::Kind kind) const;

    // Typed lookups in the node's own array of that type; a missing key, a
    // null node or a store without skin gives the default. Names compare
    // exactly ("Text" is not "text").
    int get_int(const SkinNode* node, const std::wstring& key, int fallback) const;
    const SkinFont* get_font(const SkinNode* node, const std::wstring& key,
                             const SkinFont* fallback) const;
    // Found points are shifted (sign kept); a missing one is the default as it is.
    Point& get_point(Point& out, const SkinNode* node, const std::wstring& key,
                     const Point& fallback) const;
    const std::wstring* get_string(const SkinNode* node, const std::wstring& key,
                                   const std::wstring* fallback) const;
    // The found picture shares the store's bitmap; its corners are shifted.
    Picture& get_picture(Picture& out, const SkinNode* node, const std::wstring& key,
                         const Picture& fallback) const;
    // A found colour has alpha 255; a missing one is the default, alpha too.
    Color& get_color(Color& out, const SkinNode* node, const std::wstring& key,
                     const Color& fallback) const;

    // Tells every listener to rebuild itself from the store, in the order
    // they registered. A listener may delete or make others meanwhile (a
    // screen re-creates its child forms): the walk goes over the listeners
    // registered when it began, skips those that left since, and does not
    // call those that came during it.
    void send_reload_skin();

  private:
    friend class SkinListener;
    void add_listener(SkinListener* listener);
    // Every registration of the listener goes.
    void remove_listener(SkinListener* listener);

    struct Registration {
        SkinListener* listener;
        u64 serial;
    };
    void load(const std::wstring& path, const ScreenInfo& screen);
    const u8* record(const SkinNode* node, int kind, const std::wstring& key) const;

    std::vector<Registration> listeners_;
    u64 next_serial_ = 0;
    SharedBuffer file_;
    const u8* header_ = nullptr;
    std::vector<Picture> pictures_;
    std::vector<SkinFont> fonts_;
    std::vector<std::wstring> strings_;
    int shift_ = 0;
};

namespace Properties {

// Loads the skin into a new store and, when it is valid, swaps it into store
// (true); otherwise false and store keeps its skin. The old skin's pictures,
// fonts and strings go with the temporary store. Listeners are not told.
bool load_skin(PropertiesImpl& store, const std::wstring& path, const ScreenInfo& screen);

}  // namespace Properties

// Writes the sizes of the skin records to the log, one line each.
void skin_node_size_report();
