#include "skin/framework/element_listeners.h"

// Advancing the state belongs to the checkbox element (its next_state); until
// it is part of the framework there is no state to advance.
void CheckboxListener::on_click(CheckboxElement*, const ButtonEvent&) {}
