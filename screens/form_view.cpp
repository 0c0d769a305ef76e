#include "screens/form_view.h"

#include "skin/menu/menu_item.h"

// Placeholder until the player screen is built.
FormView::FormView(PropertiesImpl* store, FormMain* owner) : SkinListener(store), owner_(owner) {}
FormView::~FormView() = default;
void FormView::reload_skin(PropertiesImpl&) {}
void FormView::on_click(ButtonElement*, const ButtonEvent&) {}
void FormView::on_menu(int, const std::wstring&, std::wstring&, std::vector<MenuItem>&) {}
void FormView::on_document_event(const DocumentEvent&) {}
void FormView::refresh_track(bool) {}
