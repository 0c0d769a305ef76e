#!/usr/bin/env bash
# Fails when code above platform/ includes an operating-system, SDL, FreeType,
# GLib or D-Bus header: only platform/ talks to the host.
set -u
root=$1
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|ft2build|freetype/|fontconfig/|unistd\.h|fcntl\.h|pthread\.h|dirent\.h|dlfcn\.h|spawn\.h|signal\.h|poll\.h|sys/|linux/|windows\.h|glib|gio/|dbus/|systemd/|sdbus-c\+\+/)'
hits=$(grep -rnE "$pattern" --include='*.cpp' --include='*.h' \
  "$root/core" "$root/audio" "$root/document" "$root/skin" "$root/screens" "$root/setup" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "Headers of the host system included above platform/:"
  echo "$hits"
  exit 1
fi
echo "layering: ok"
