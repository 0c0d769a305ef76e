#pragma once

// The element classes of the framework under their skin "type" names, in the
// order the application registers them when it starts (and unregisters them
// when it goes): "node", "text", "color", "image", "htable", "vtable", "button",
// "checkbox", "progress", "oldtext", "clip". The edit, list and label edit
// types join the same table as they are built.
void register_element_types();
void unregister_element_types();
