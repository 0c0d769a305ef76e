#include "screens/form_recording.h"

#include "skin/menu/menu_item.h"

// Placeholder until the recording screen is built.
FormRecording::FormRecording(PropertiesImpl* store, FormMain* owner)
    : SkinListener(store), owner_(owner) {}
FormRecording::~FormRecording() = default;
void FormRecording::reload_skin(PropertiesImpl&) {}
void FormRecording::on_click(ButtonElement*, const ButtonEvent&) {}
void FormRecording::on_menu(int, const std::wstring&, std::wstring&, std::vector<MenuItem>&) {}
void FormRecording::on_document_event(const DocumentEvent&) {}
void FormRecording::refresh_track(bool) {}
