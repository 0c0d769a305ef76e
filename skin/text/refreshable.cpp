#include "skin/text/refreshable.h"

namespace {

std::list<Refreshable*>& refresh_list() {
    static std::list<Refreshable*> list;
    return list;
}

}  // namespace

Refreshable::Refreshable() : position_(refresh_list().insert(refresh_list().end(), this)) {}

Refreshable::~Refreshable() {
    refresh_list().erase(position_);
}

void refresh_all() {
    // An object may leave the list while it refreshes (a text dropping its
    // font, say): step on before calling.
    std::list<Refreshable*>& list = refresh_list();
    for (auto it = list.begin(); it != list.end();) {
        Refreshable* object = *it++;
        object->refresh();
    }
}
