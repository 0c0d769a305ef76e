#include "screens/form_main.h"
#include "skin/menu/menu_item.h"

// Stands in until the menus are built: no menu has items, so every menu
// closes at once.
void FormMain::on_menu(int, const std::wstring&, std::wstring&, std::vector<MenuItem>&) {}

bool FormMain::can_move() {
    return false;
}

void FormMain::move_records() {}
