#!/usr/bin/env bash
# Builds Vellomir (installing what it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
program=build/release/screens/vellomir
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "Vellomir is built, but the program is not complete yet: its core library"
echo "and audio engine exist, its screens do not, so there is nothing to start."
echo "Run scripts/test.sh to see what works."
