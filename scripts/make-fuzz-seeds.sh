#!/usr/bin/env bash
# Makes the seed inputs of the fuzz targets for the parsers of tags, pictures,
# settings and texts, into tests/fuzz/corpus/. The outputs are committed;
# run it again only to change the set. It needs the built skin tool (the
# release build's, unless given) and lame for the tagged MP3.
#
#   scripts/make-fuzz-seeds.sh [VELLOMIR_SKIN_PROGRAM]
#
# Every seed is small (a few kilobytes at most), so that a search starts from
# inputs that each run in well under a millisecond.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
skin_tool=${1:-$root/build/release/tools/vellomir_skin/vellomir-skin}
corpus=$root/tests/fuzz/corpus
[ -x "$skin_tool" ] || { echo "make-fuzz-seeds: no skin tool at $skin_tool" >&2; exit 1; }
command -v lame >/dev/null || { echo "make-fuzz-seeds: lame is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$corpus"/{id3_tag,bmp_reader,registry_text,device_config,skin_text,text_element,hand_over}

# ID3: the tag lame writes (version 2.3) before a little silence, and 2.4
# tags of our own with UTF-8 and UTF-16 texts, an unsynchronised frame, an
# extended header and a frame with a data length indicator.
sox -R -D -V1 -n -r 8000 -c 1 -b 16 "$work/silence.wav" trim 0 0.05
lame --quiet -b 8 --id3v2-only --tt "Call 21.12.2026" --ta "Record" --tl "Incoming" \
  --tg Speech --ty 2026 "$work/silence.wav" "$work/tagged.mp3"
head -c 2048 "$work/tagged.mp3" >"$corpus/id3_tag/lame_v23.mp3"
python3 - "$corpus/id3_tag" <<'PY'
import sys
out = sys.argv[1]
def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])
def frame24(fid, body, fmt=0):
    return fid + syncsafe(len(body)) + bytes([0, fmt]) + body
def tag(major, flags, frames, padding=16):
    body = b"".join(frames) + bytes(padding)
    return b"ID3" + bytes([major, 0, flags]) + syncsafe(len(body)) + body
frames = [
    frame24(b"TIT2", b"\x03" + "Grüße 21.12.".encode("utf-8")),
    frame24(b"TPE1", b"\x02" + "Anna".encode("utf-16-be")),
    frame24(b"TALB", b"\x01\xff\xfe" + "Outgoing".encode("utf-16-le")),
    frame24(b"COMM", b"\x00eng\x00note\xff\x00", fmt=0x02),
    frame24(b"TCON", b"\x00\x00\x00\x00\x05Speech", fmt=0x01),
]
open(out + "/v24_texts.bin", "wb").write(tag(4, 0, frames) + b"\xff\xfb\x10\xc4")
extended = syncsafe(6) + b"\x01\x00"
open(out + "/v24_extended.bin", "wb").write(tag(4, 0x40, [extended] + frames[:2]))
PY

# BMP: pictures of the skins in the 16-bit form the skin tool makes.
for name in check_on frame icon_menu; do
  "$skin_tool" bmp565 "$root/assets/skins/pics/$name.png" "$corpus/bmp_reader/$name.bmp"
done

# The skin source text: the small skins whole, and two small nodes of the
# program's skin.
cp "$root/assets/skins/sample.txt" "$root/assets/skins/splash.txt" "$corpus/skin_text/"
for node in Record HardwareKey; do
  awk -v n="$node" '$0 ~ "^node " n " [{]" { p = 1 } p { print } p && /^}/ { exit }' \
    "$root/assets/skins/default.txt" >"$corpus/skin_text/$node.txt"
done

# The registry's text form with every kind of value and escape.
cat >"$corpus/registry_text/stable.txt" <<'REG'
; Vellomir registry.

[HKEY_CLASSES_ROOT\\u{75}{41}\b\u{7F}]
"@"=""

[HKEY_LOCAL_MACHINE\SOFTWARE\Empty]

[HKEY_USERS\alpha]
"a"=dword:00000004
"B"=dword:00000003

[HKEY_CURRENT_USER\Software\DORV]
"Log"=dword:00000001

[HKEY_CURRENT_USER\Software\DORV\Vellomir]
@="default"
"binary"=hex(1234):00,ff,10
"Last"="Grüße 录音 𝄞"
"nothing"=hex(0):
"q\"\\"="a\u{A}b\u{1}\u{7F}\u{85}\u{2028}\u{FEFF}\"\\u{41}"
"Volume"=dword:ffffffff
REG

# device.ini with every section.
cat >"$corpus/device_config/device.ini" <<'INI'
# A handheld with two cards
[screen]
width = 480
height = 640
dpi = 192

[system]
platform = smartphone
language = 0x0407
program = /opt/vellomir
contacts = Contacts

[card]
name = Storage Card
folder = /media/sd
capacity = 2000000000
free = 1500000000

[card]
folder = cards/second
capacity = 0x1000

[audio]
backend = file
input = mic.wav
speed = fast

[shell]
mail = xdg-email --attach %1
browser = "my browser" --url=%1

[phone]
backend = auto
INI

# Language texts as the text element gets them: the style byte (alignment in
# bits 0-1, wrapping in bit 2), the width byte, then the text.
printf '\x04\x28Press \\"Record\\" to start.\\nThe file goes to\\t\\\\My Documents.' \
  >"$corpus/text_element/wrapped.bin"
printf '\x02\x14   Incoming call from Anna Wwwwwwwwwwwwwwwwwwwwww' >"$corpus/text_element/right.bin"
printf '\x07\x30Justified  text\n\n  over\r\nthree lines, Grüße 录音' \
  >"$corpus/text_element/justified.bin"
printf '\x01\x10\n\n\t centred\x0b\x0c\\' >"$corpus/text_element/blanks.bin"

# The hand-over: a 32-bit little-endian byte count, then UTF-16LE text.
python3 - "$corpus/hand_over" <<'PY'
import struct, sys
out = sys.argv[1]
def message(text):
    units = text.encode("utf-16-le")
    return struct.pack("<I", len(units)) + units
open(out + "/empty.bin", "wb").write(message("%CommandLineEmpty%"))
open(out + "/record.bin", "wb").write(message("-record \"\\My Documents\\call 1.wav\""))
open(out + "/pair.bin", "wb").write(message("call \U0001F4DE"))
PY
