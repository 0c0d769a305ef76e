#include "skin/edit/edit_host.h"

namespace {

EditHost* g_host = nullptr;

}  // namespace

EditHost* EditHost::current() {
    return g_host;
}

void EditHost::set_current(EditHost* host) {
    g_host = host;
}
