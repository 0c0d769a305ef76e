#include "skin/elements/element_listeners.h"

#include "skin/elements/checkbox_element.h"

void CheckboxListener::on_click(CheckboxElement* sender, const ButtonEvent&) {
    sender->next_state(true);
}
