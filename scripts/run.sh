#!/usr/bin/env bash
# Builds Vellomir (installing what it needs) and starts it; fails while there
# is no program to start.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
program=build/release/screens/vellomir
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
{
  echo "Vellomir is built, but the program is not complete yet: its engine, document"
  echo "and skin framework exist; its screens and start-up do not, so there is nothing"
  echo "to start. Run scripts/test.sh to see what works."
} >&2
exit 1
