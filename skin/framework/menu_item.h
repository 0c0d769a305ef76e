#pragma once

#include <string>

// One row of a popup menu, a value copied freely. The menu passes name back to
// its provider when the row is chosen; an empty caption shows the translation
// of name; an empty style takes the menu's default row style. The item name
// "Magic4Buttons" is reserved for the row of the four buttons "About", "Help",
// "Minimize" and "Exit".
struct MenuItem {
    MenuItem() = default;
    MenuItem(std::wstring name, std::wstring caption)
        : name(std::move(name)), caption(std::move(caption)) {}

    std::wstring name;
    std::wstring caption;
    // For the provider's own use; the menu never reads it.
    std::wstring data;
    std::wstring style;
    bool enabled = true;
    bool separator = false;
    bool checked = false;
};
