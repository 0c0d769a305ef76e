#!/usr/bin/env bash
# Writes the program's language files and keypad table (assets/lang/
# english.lng, german.lng, keyboard.txt) from their UTF-8 sources in
# assets/lang/src/ as the program reads them: UTF-16LE with a byte-order mark,
# lines ending in CR LF. The outputs are committed; run this after editing a source.
set -euo pipefail
cd "$(dirname "$0")/../assets/lang"
for source in src/*.txt; do
  name=$(basename "$source" .txt)
  case $name in
    keyboard) out=keyboard.txt ;;
    *) out=$name.lng ;;
  esac
  { printf '\xff\xfe'; sed 's/$/\r/' "$source" | iconv -f UTF-8 -t UTF-16LE; } > "$out"
done
