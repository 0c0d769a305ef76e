#pragma once

#include <memory>
#include <string>

#include "skin/app/application.h"
#include "skin/elements/element.h"
#include "skin/elements/find_as.h"
#include "skin/framework/skin_exceptions.h"

// Helpers of the screen pattern: every screen binds the children it names
// (all of them required) and owns its child screens and dialogs.

// The descendant of container with that id when it is a T (an edit, a list,
// an image, a progress bar, a text): its geometry listener becomes listener
// (which may be null). A missing child, or one the skin made of another type,
// raises kadrum::NodeNotFound (container's id, id), as bind_element does.
template <class T>
T* bind_as(Element* container, const std::wstring& id, ElementListener* listener) {
    T* found = find_as<T>(container, id);
    if (!found)
        throw kadrum::NodeNotFound{container ? container->id() : std::wstring(), id};
    found->set_listener(listener);
    return found;
}

// The application's form stack where there is one: a screen tested alone has
// no application, and showing or closing then does nothing.
inline void show_on_stack(Element* form, bool popup) {
    if (Application* app = Application::instance())
        app->show_form(form, popup);
}

inline void close_on_stack(Element* form) {
    if (Application* app = Application::instance())
        app->close_form(form);
}

// Shown, or further down the stack under what covers it.
inline bool on_stack(const Element* form) {
    if (Application* app = Application::instance())
        for (const Application::FormEntry& entry : app->forms())
            if (entry.form == form)
                return true;
    return false;
}

// Deletes a screen or dialog that its owner built, first taking it off the
// application's form stack when it is there: the stack only refers to its
// forms, so a form deleted while still listed would be drawn and handed input
// after its death. Without an application (a test of the screen alone) only
// the delete happens. Safe on an empty pointer.
template <class T>
void discard_screen(std::unique_ptr<T>& screen) {
    if (!screen)
        return;
    close_on_stack(screen.get());
    screen.reset();
}
