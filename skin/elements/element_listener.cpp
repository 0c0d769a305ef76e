#include "skin/elements/element_listener.h"

void ElementListener::on_x_changed(Element*, int) {}
void ElementListener::on_y_changed(Element*, int) {}
