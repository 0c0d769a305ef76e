#include "skin/framework/refreshable.h"

namespace {

std::list<Refreshable*>& registered() {
    static std::list<Refreshable*> list;
    return list;
}

}  // namespace

Refreshable::Refreshable() : position_(registered().insert(registered().end(), this)) {}

Refreshable::Refreshable(const Refreshable&) : Refreshable() {}

Refreshable& Refreshable::operator=(const Refreshable&) {
    return *this;
}

Refreshable::~Refreshable() {
    registered().erase(position_);
}

void refresh_all() {
    for (Refreshable* r : registered()) r->refresh();
}
