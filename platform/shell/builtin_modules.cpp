#include "platform/contacts/contact_store.h"
#include "platform/notifications/state_notifications.h"
#include "platform/shell/module_table.h"

namespace platform {

// One entry per library that the program provides in place of the handheld's;
// a library that is not listed is not found, and its feature is skipped.
std::vector<Module> builtin_modules() {
    return {
        // The contact store: the caller's contact and picture from the vCard folder.
        {L"pimstore.dll",
         {{"OpenContactStore", reinterpret_cast<ModuleProc>(&open_contact_store)},
          {"CloseContactStore", reinterpret_cast<ModuleProc>(&close_contact_store)},
          {"FindMatchingContact", reinterpret_cast<ModuleProc>(&find_matching_contact)},
          {"ReadContactPicture", reinterpret_cast<ModuleProc>(&read_contact_picture)}}},
        // The shell library: its state notifications start the program for a call.
        {L"aygshell.dll",
         {{"RegistryNotifyApp", reinterpret_cast<ModuleProc>(&registry_notify_app)},
          {"RegistryStopNotification", reinterpret_cast<ModuleProc>(&registry_stop_notification)}}},
    };
}

}  // namespace platform
