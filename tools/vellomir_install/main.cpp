// vellomir-install: installs the program into the device in $VELLOMIR_DEVICE (or
// the default device root) as the handheld's CAB installer would, and removes it
// with --remove; see platform/installer/installer.h.
#include <iostream>

#include "platform/device/running_program.h"
#include "platform/installer/installer.h"

int main(int argc, char** argv) {
    // The setup library's log and path macros name the installer, as on the handheld.
    platform::set_running_program_file(L"\\Windows\\vellomir-install.exe");
    platform::Package package;
    package.source = VELLOMIR_PROGRAM_FOLDER;
    package.setup_library = VELLOMIR_SETUP_LIBRARY;
    // The build puts the program in its screens folder and what the program
    // reads from its own folder at the top: the sounds, language files and
    // keyboard table, the compiled skins and the help pages.
    package.program = "screens/vellomir";
    package.entries = {L"*.wav", L"*.lng", L"keyboard.txt", L"skins", L"help"};
    std::vector<std::string> args(argv + 1, argv + argc);
    return platform::run_install_command(args, package, std::cout, std::cerr);
}
