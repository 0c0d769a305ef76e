#!/usr/bin/env bash
# Shows that Clang's lock check is live: tests/platform/system/
# thread_annotations_fault.cpp compiles as it stands, and each of its faults (a
# guarded member used without its lock, a REQUIRES function called without it,
# a lock left held) fails with a thread-safety error and no other.
set -uo pipefail
root=${1:-$(dirname "$0")/..}
source=$root/tests/platform/system/thread_annotations_fault.cpp
check() {
  clang++ -std=c++17 -fsyntax-only -Wthread-safety -Werror=thread-safety -I"$root" "$@" "$source" 2>&1
}
status=0
if ! out=$(check -DFAULT=0); then
  echo "thread annotations: the correct code does not compile:"
  echo "$out"
  status=1
fi
for fault in 1 2 3 4 5; do
  if out=$(check -DFAULT=$fault); then
    echo "thread annotations: fault $fault compiles; the analysis checks nothing"
    status=1
  elif ! grep -q -- '-Werror,-Wthread-safety' <<<"$out" || grep -v -- '-Wthread-safety' <<<"$out" | grep -q 'error:'; then
    echo "thread annotations: fault $fault fails for another reason:"
    echo "$out"
    status=1
  fi
done
exit $status
