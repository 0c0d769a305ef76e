// The program Vellomir: its command line is the words after the program's
// name, joined by blanks ("call", "record", or nothing).
#include <string>

#include "platform/phone/telephony.h"
#include "platform/shell/hardware_buttons.h"
#include "platform/system/process_signals.h"
#include "platform/text/utf8.h"
#include "screens/starter.h"

int main(int argc, char** argv) {
    // A recording that outgrows the host's file-size limit must fail like a
    // full card, not end the process.
    platform::ignore_file_size_signal();
    // A device's first run gives it the buttons a Pocket PC comes with.
    platform::make_default_buttons();
    // The telephony's threads (a Linux phone's watcher) end when main does,
    // before the statics they use are destroyed.
    platform::TelephonyScope telephony;
    std::wstring command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += L' ';
        command_line += platform::from_utf8(argv[i]);
    }
    return win_main(command_line);
}
