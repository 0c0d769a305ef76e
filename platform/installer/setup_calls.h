#pragma once

// The four functions of a setup library, as the handheld's CAB installer calls
// them: Install_Init before the files are copied and Install_Exit after,
// Uninstall_Init before they are removed and Uninstall_Exit after. Windows are
// absent here (always null); folders are device paths.
extern "C" {

// 0 continues; anything else cancels the installation.
using InstallInitFunction = int (*)(void* parent_window, int first_call, int previously_installed,
                                    const wchar_t* install_folder);
// 0 is done; anything else undoes the installation.
using InstallExitFunction = int (*)(void* parent_window, const wchar_t* install_folder,
                                    unsigned failed_folders, unsigned failed_files,
                                    unsigned failed_registry_keys, unsigned failed_registry_values,
                                    unsigned failed_shortcuts);
// 0 continues; anything else cancels the removal.
using UninstallInitFunction = int (*)(void* parent_window, const wchar_t* install_folder);
// 0 is done.
using UninstallExitFunction = int (*)(void* parent_window);
}
