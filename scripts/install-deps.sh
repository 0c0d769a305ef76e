#!/usr/bin/env bash
# Installs, when they are missing, the Debian packages that building, running
# and testing Vellomir need. It downloads nothing but these packages.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git clang-format-14
  # Clang checks the lock annotations (its thread-safety analysis), and links
  # the fuzz targets with its libFuzzer for scripts/fuzz.sh.
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libmp3lame-dev libmad0-dev libgsm1-dev libmpcdec-dev libvorbisidec-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev
  # An X server without a screen, for the smoke test of the real video path.
  xvfb
  # GDBus for ModemManager and callaudiod; the tests start private buses.
  libglib2.0-dev dbus-daemon
  # The skin tool reads PNG pictures.
  libpng-dev
  # Tools that generate test fixtures and serve as reference encoders.
  sox lame vorbis-tools musepack-tools
  # The reference decoder that the MP3 tests count samples against.
  mpg123
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo" >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
# Another install may be running (a colleague's, or the system's own): wait for it
# up to ten minutes instead of failing. apt-get waits for dpkg's lock itself; for
# the package lists' lock (apt-get update) it does not, so the update is tried
# again while another process holds that lock.
lock_wait=600
apt_get() {
  "${sudo_cmd[@]}" env LC_ALL=C apt-get -o DPkg::Lock::Timeout=$lock_wait "$@"
}
update_lists() {
  local deadline=$((SECONDS + lock_wait)) out
  while :; do
    if out=$(apt_get update -q 2>&1); then
      printf '%s\n' "$out"
      return 0
    fi
    printf '%s\n' "$out" >&2
    if ! grep -q 'Could not get lock' <<<"$out" || [ $SECONDS -ge $deadline ]; then
      return 1
    fi
    echo "install-deps: another process holds the package lists; waiting" >&2
    sleep 5
  done
}

# A new machine's package lists may be empty: refresh them when a package is unknown.
need_update=0
for p in "${missing[@]}"; do
  if ! apt-cache show "$p" >/dev/null 2>&1; then need_update=1; break; fi
done
if [ $need_update -eq 1 ]; then
  update_lists
fi
echo "install-deps: installing ${missing[*]}"
apt_get install -y -q --no-install-recommends "${missing[@]}"
