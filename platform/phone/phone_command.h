#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace platform {

// The command "vellomir-phone", which drives the simulated phone as a person
// would; args are its arguments without the program's name:
//   incoming NUMBER [NAME]   a call comes in and rings
//   dial NUMBER [NAME]       a call goes out
//   answer                   the ringing or dialled call talks (or a held one is taken back)
//   hangup                   the talking call ends
//   reset                    every call ends
//   status                   prints the phone's state
//   watch                    on a Linux phone: follows ModemManager's calls and
//                            publishes them as the phone state (so that the
//                            registered programs start) until SIGINT or SIGTERM
// Every change prints the status line afterwards; the programs registered for
// the phone state are started as the state changes. Exit codes: 0 done, 1 there
// was no call to answer or end, or the registry could not be written, 2 a usage
// error (told on err).
[[nodiscard]] int run_phone_command(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

}  // namespace platform
