#!/usr/bin/env bash
# Makes the program's two sounds into assets/sounds/: Voicbeep.wav, played when
# a recording starts or continues, and RecEnd.wav, played when it stops. Both
# are short (record and stop wait while they play), 16-bit mono PCM at
# 22050 Hz, synthesised by sox. The outputs are committed and installed with
# the program; run this again only to change them, and commit what it writes.
#
# sox runs repeatable (-R) without dither (-D), so the bytes repeat from run to
# run with the same sox.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/assets/sounds}
mkdir -p "$out"
command -v sox >/dev/null || { echo "make-sounds: sox is missing (scripts/install-deps.sh)" >&2; exit 1; }

sox_() { sox -R -D -V1 "$@"; }
format=(-r 22050 -c 1 -b 16 -e signed-integer)

# Start: one rising blip of 0.15 s.
sox_ -n "${format[@]}" "$out/Voicbeep.wav" synth 0.15 sine 880-1320 fade h 0.01 0.15 0.03 gain -8

# End: two falling notes, 0.25 s in all.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox_ -n "${format[@]}" "$work/a.wav" synth 0.11 sine 1320 fade h 0.01 0.11 0.03 gain -8
sox_ -n "${format[@]}" "$work/gap.wav" trim 0 0.03
sox_ -n "${format[@]}" "$work/b.wav" synth 0.11 sine 880 fade h 0.01 0.11 0.04 gain -8
sox_ "$work/a.wav" "$work/gap.wav" "$work/b.wav" "$out/RecEnd.wav"
