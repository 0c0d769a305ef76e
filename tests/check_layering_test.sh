#!/usr/bin/env bash
# Shows that the layering check is live: a small tree laid out by the real map
# passes, and each kind of fault put into it fails the check with its message.
set -uo pipefail
root=${1:-$(dirname "$0")/..}
check=$root/tests/check_layering.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/layering.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

clean_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/docs" "$work/tree/core/base" "$work/tree/skin/render" "$work/tree/screens"
  cp "$root/docs/architecture.md" "$work/tree/docs/"
  printf '#include "platform/text/utf8.h"\n' >"$work/tree/core/base/a.cpp"
  printf '#include "core/base/a.h"\n#include "skin/render/b.h"\n' >"$work/tree/skin/render/b.cpp"
  printf '#include "document/document/document.h"\n#include "skin/render/b.h"\n' >"$work/tree/screens/s.cpp"
}

expect_fault() {
  local what=$1 message=$2 out
  if out=$(bash "$check" "$work/tree" 2>&1); then
    echo "layering check: $what passes; the check checks nothing"
    status=1
  elif ! grep -qF -- "$message" <<<"$out"; then
    echo "layering check: $what fails for another reason:"
    echo "$out"
    status=1
  fi
}

clean_tree
if ! out=$(bash "$check" "$work/tree" 2>&1); then
  echo "layering check: the clean tree fails:"
  echo "$out"
  status=1
fi

clean_tree
printf '#include <SDL2/SDL.h>\n' >>"$work/tree/skin/render/b.cpp"
expect_fault "a host header in skin/" "Headers of the host system included above platform/"

clean_tree
printf '#include "document/document/document.h"\n' >>"$work/tree/skin/render/b.cpp"
expect_fault "skin/ including document/" "skin/ may not include document/"

clean_tree
printf '#include "tests/support/temp_device.h"\n' >>"$work/tree/core/base/a.cpp"
expect_fault "core/ including tests/" "core/ may not include tests/"

clean_tree
mkdir -p "$work/tree/core/unlisted"
printf '\n' >"$work/tree/core/unlisted/c.cpp"
expect_fault "a room missing from the map" "core/unlisted/ has no row in the table of rooms"

clean_tree
sed -i '/^| setup\/ |/d' "$work/tree/docs/architecture.md"
mkdir -p "$work/tree/setup"
printf '#include "core/base/a.h"\n' >"$work/tree/setup/s.cpp"
expect_fault "a library missing from the map" "setup/ has no row in the folder table"

clean_tree
printf '#include "skin/app/application.h"\n' >>"$work/tree/skin/render/b.cpp"
expect_fault "a skin room including a room listed after it" \
  "skin/render/ may include only rooms listed before it, not skin/app/"

[ $status -eq 0 ] && echo "layering check: live"
exit $status
