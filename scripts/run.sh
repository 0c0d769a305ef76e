#!/usr/bin/env bash
# Builds Vellomir (installing the Debian packages it needs), installs it into
# the device in $VELLOMIR_DEVICE (or the default device root, see
# docs/device.md) with its installer, and starts the installed program there.
# The arguments go to the program: "record" starts a recording at once, "call"
# records the current call of the simulated phone. The program's exit code is
# the script's.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
installer=build/release/tools/vellomir_install/vellomir-install
"$installer"
program=$("$installer" --where)
exec "$program" "$@"
