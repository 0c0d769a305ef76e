#!/usr/bin/env bash
# Makes the sound files that the tests of the readers, writers and codecs share,
# into tests/media/. The outputs are committed: the tests need none of these
# tools, and nothing regenerates them on its own. Run it again only to change
# the set, and commit what it writes.
#
# Every file is synthesised here (sine tones from sox), then coded with
# Debian's tools: sox (PCM, Microsoft ADPCM, GSM 6.10), lame (MP3), oggenc
# (Ogg Vorbis) and mpcenc (Musepack). Each coded file has a reference decode
# beside it, NAME.ref.wav, made by the tool that coded it (sox for ADPCM and
# GSM, lame --decode, oggdec, mpcdec), for tests to compare with.
#
# The outputs repeat from run to run with the same tool versions: sox runs
# repeatable (-R) without dither (-D), so no random numbers enter; lame writes
# no ReplayGain analysis and no ID3 tag; oggenc gets a fixed stream serial
# number; no tool writes a date.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/tests/media}
mkdir -p "$out"
for tool in sox lame oggenc oggdec mpcenc mpcdec; do
  command -v "$tool" >/dev/null || { echo "make-test-media: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sox_() { sox -R -D -V1 "$@"; }

# tone FILE RATE CHANNELS BITS SECONDS FREQUENCY: a sine at -6 dBFS.
tone() {
  local encoding=signed-integer
  [ "$4" = 8 ] && encoding=unsigned-integer
  sox_ -n -r "$2" -c "$3" -b "$4" -e "$encoding" "$1" synth "$5" sine "$6" gain -6
}

# two_tones FILE RATE CHANNELS: one second of 440 Hz, then one of 880 Hz, so a
# seek can be checked by the pitch it lands on.
two_tones() {
  tone "$work/low.wav" "$2" "$3" 16 1 440
  tone "$work/high.wav" "$2" "$3" 16 1 880
  sox_ "$work/low.wav" "$work/high.wav" "$1"
}

# PCM in both sample sizes, mono and stereo, at several rates.
tone "$out/pcm_u8_mono_8000.wav" 8000 1 8 1 440
tone "$out/pcm_u8_stereo_11025.wav" 11025 2 8 1 440
tone "$out/pcm_s16_mono_8000.wav" 8000 1 16 1 440
tone "$out/pcm_s16_mono_22050.wav" 22050 1 16 1 440
tone "$out/pcm_s16_stereo_44100.wav" 44100 2 16 1 440

# Microsoft ADPCM at the block sizes of three rates, and GSM 6.10, each with
# sox's own decode to 16-bit PCM.
adpcm() {
  sox_ "$1" -e ms-adpcm "$2"
  sox_ "$2" -e signed-integer -b 16 "${2%.wav}.ref.wav"
}
gsm() {
  sox_ "$1" -e gsm-full-rate "$2"
  sox_ "$2" -e signed-integer -b 16 "${2%.wav}.ref.wav"
}
adpcm "$out/pcm_s16_mono_8000.wav" "$out/adpcm_mono_8000.wav"
adpcm "$out/pcm_s16_mono_22050.wav" "$out/adpcm_mono_22050.wav"
adpcm "$out/pcm_s16_stereo_44100.wav" "$out/adpcm_stereo_44100.wav"
gsm "$out/pcm_s16_mono_8000.wav" "$out/gsm_8000.wav"

# Two tones in every format, for seeking.
two_tones "$out/tones_pcm_8000.wav" 8000 1
adpcm "$out/tones_pcm_8000.wav" "$out/tones_adpcm_8000.wav"
gsm "$out/tones_pcm_8000.wav" "$out/tones_gsm_8000.wav"

two_tones "$work/tones_44100.wav" 44100 1
lame --quiet --noreplaygain -b 64 "$work/tones_44100.wav" "$out/tones_44100.mp3"
lame --quiet --decode "$out/tones_44100.mp3" "$out/tones_44100.mp3.ref.wav"
oggenc -Q --serial 1 -q 2 -o "$out/tones_44100.ogg" "$work/tones_44100.wav"
oggdec -Q -o "$out/tones_44100.ogg.ref.wav" "$out/tones_44100.ogg"
mpcenc --silent --overwrite "$work/tones_44100.wav" "$out/tones_44100.mpc"
mpcdec "$out/tones_44100.mpc" "$out/tones_44100.mpc.ref.wav" 2>/dev/null

# Variable bit rate at MPEG-2's 22050 Hz: the two tones behind lame's Xing
# frame, which counts the frames that follow it.
two_tones "$work/tones_22050.wav" 22050 1
lame --quiet --noreplaygain -V 7 "$work/tones_22050.wav" "$out/tones_22050_vbr.mp3"

# Stereo for the compressed readers: one second of 440 Hz.
tone "$work/tone_stereo_44100.wav" 44100 2 16 1 440
lame --quiet --noreplaygain -b 128 "$work/tone_stereo_44100.wav" "$out/tone_stereo_44100.mp3"
oggenc -Q --serial 2 -q 2 -o "$out/tone_stereo_44100.ogg" "$work/tone_stereo_44100.wav"
mpcenc --silent --overwrite "$work/tone_stereo_44100.wav" "$out/tone_stereo_44100.mpc"

# Twelve seconds of Ogg Vorbis: several audio pages, so that a test can cut
# one out and leave a hole in the stream.
tone "$work/long_mono_44100.wav" 44100 1 16 12 440
oggenc -Q --serial 3 -q 2 -o "$out/tone_long_44100.ogg" "$work/long_mono_44100.wav"

# Three channels, which the speaker cannot take: the Vorbis reader refuses it.
sox_ -n -r 44100 -c 3 -b 16 -e signed-integer "$work/three_44100.wav" synth 0.05 sine 440 gain -6
oggenc -Q --serial 4 -q 0 -o "$out/tone_3ch_44100.ogg" "$work/three_44100.wav"

# Seeds of the WAV reader's fuzz target: a few hundredths of a second of every
# kind, small enough that mutations reach every field.
seeds=$root/tests/fuzz/corpus/wav_reader
mkdir -p "$seeds"
tone "$seeds/pcm_s16_mono_8000.wav" 8000 1 16 0.02 440
tone "$seeds/pcm_u8_stereo_11025.wav" 11025 2 8 0.01 440
tone "$work/seed_8000.wav" 8000 1 16 0.1 440
sox_ "$work/seed_8000.wav" -e ms-adpcm "$seeds/adpcm_mono_8000.wav"
sox_ "$work/seed_8000.wav" -e gsm-full-rate "$seeds/gsm_8000.wav"
tone "$work/seed_stereo_44100.wav" 44100 2 16 0.03 440
sox_ "$work/seed_stereo_44100.wav" -e ms-adpcm "$seeds/adpcm_stereo_44100.wav"

du -sh "$out"
