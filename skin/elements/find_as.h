#pragma once

#include <string>

#include "core/log/log.h"
#include "core/text/text.h"
#include "skin/elements/element.h"

// The descendant of container with that id (as Element::find finds it) when
// it is a T. An id that a skin gave to an element of another type counts as
// missing, with a log line, so that no caller uses it as a T.
template <typename T>
T* find_as(Element* container, const std::wstring& id) {
    Element* found = container ? container->find(id) : nullptr;
    if (!found)
        return nullptr;
    T* typed = dynamic_cast<T*>(found);
    if (!typed)
        os::log() << std::wstring(L"find_as {") + id + L"} is an element of another type\n";
    return typed;
}
