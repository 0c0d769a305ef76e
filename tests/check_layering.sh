#!/usr/bin/env bash
# Holds the code to the map in docs/architecture.md:
# - only platform/ includes operating-system, SDL, FreeType, GLib or D-Bus
#   headers: only platform/ talks to the host;
# - a library includes only itself and the libraries that its row of the
#   folder table names ("includes");
# - every room (a folder of a library that holds code) has its row in the
#   table of rooms;
# - in the libraries named by ordered_libraries, the rooms are listed from the
#   bottom up and a room includes only itself and the rooms listed before it.
# Prints every finding and fails when there is one.
set -u
root=$1
map=$root/docs/architecture.md
libraries=(platform core audio document skin skin_tools screens setup tools)
ordered_libraries=(skin)
status=0

fail() {
  echo "$1"
  status=1
}

if [ ! -f "$map" ]; then
  echo "layering: no $map"
  exit 1
fi

# The code of one library (or one room), as "path:line:text" include lines.
includes_of() {
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.cpp' --include='*.h' "$1" 2>/dev/null
}

host='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|ft2build|freetype/|fontconfig/|unistd\.h|fcntl\.h|pthread\.h|dirent\.h|dlfcn\.h|spawn\.h|signal\.h|poll\.h|sys/|linux/|windows\.h|glib|gio/|dbus/|systemd/|sdbus-c\+\+/)'
for lib in "${libraries[@]}"; do
  [ "$lib" = platform ] && continue
  hits=$(grep -rnE "$host" --include='*.cpp' --include='*.h' "$root/$lib" 2>/dev/null)
  [ -n "$hits" ] && fail "Headers of the host system included above platform/:
$hits"
done

# The folder table: "| lib/ | job | a, b, c |".
declare -A allowed
while IFS='|' read -r _ folder _ includes _; do
  folder=$(echo "$folder" | tr -d ' /')
  allowed[$folder]=" $(echo "$includes" | tr -d ',') "
done < <(grep -E '^\| [a-z_]+/ \|.*\|.*\|$' "$map")

for lib in "${libraries[@]}"; do
  [ -d "$root/$lib" ] || continue
  if [ -z "${allowed[$lib]+set}" ]; then
    fail "layering: $lib/ has no row in the folder table of docs/architecture.md"
    continue
  fi
  while IFS= read -r hit; do
    target=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$hit")
    [ "$target" = "$hit" ] && continue  # an include without a folder: its own folder
    [ "$target" = "$lib" ] && continue
    case "${allowed[$lib]}" in
      *" $target "*) ;;
      *) fail "layering: $lib/ may not include $target/: ${hit#"$root"/}" ;;
    esac
  done < <(includes_of "$root/$lib")
done

# The table of rooms: "| lib/room/ | holds |", in its order.
declare -A rooms_listed
declare -a room_order
while IFS='|' read -r _ room _; do
  room=$(echo "$room" | tr -d ' ')
  room=${room%/}
  rooms_listed[$room]=1
  room_order+=("$room")
done < <(grep -E '^\| [a-z_]+/[a-z_0-9]+/ \|' "$map")

for lib in "${libraries[@]}"; do
  [ -d "$root/$lib" ] || continue
  for dir in "$root/$lib"/*/; do
    [ -d "$dir" ] || continue
    room=$lib/$(basename "$dir")
    if [ -n "$(find "$dir" -name '*.cpp' -o -name '*.h' | head -n 1)" ] && [ -z "${rooms_listed[$room]+set}" ]; then
      fail "layering: $room/ has no row in the table of rooms of docs/architecture.md"
    fi
  done
done

for lib in "${ordered_libraries[@]}"; do
  declare -A rank=()
  n=0
  for room in "${room_order[@]}"; do
    case "$room" in "$lib"/*) rank[${room#"$lib"/}]=$n; n=$((n + 1)) ;; esac
  done
  for dir in "$root/$lib"/*/; do
    [ -d "$dir" ] || continue
    from=$(basename "$dir")
    [ -n "${rank[$from]+set}" ] || continue  # reported above as missing
    while IFS= read -r hit; do
      to=$(sed -nE "s/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*\"$lib\/([a-z_0-9]+)\/.*/\1/p" <<<"$hit")
      [ -n "$to" ] && [ "$to" != "$from" ] || continue
      if [ -z "${rank[$to]+set}" ] || [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
        fail "layering: $lib/$from/ may include only rooms listed before it, not $lib/$to/: ${hit#"$root"/}"
      fi
    done < <(includes_of "$dir")
  done
  unset rank
done

[ $status -eq 0 ] && echo "layering: ok"
exit $status
