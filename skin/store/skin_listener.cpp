#include "skin/store/skin_listener.h"

#include "skin/store/properties_impl.h"

SkinListener::SkinListener(PropertiesImpl* store) : store_(store) {
    store_->add_listener(this);
}

SkinListener::~SkinListener() {
    store_->remove_listener(this);
}
