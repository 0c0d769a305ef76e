#!/usr/bin/env bash
# A long, coverage-guided search of every fuzz target with libFuzzer:
#
#   scripts/fuzz.sh [-j JOBS] [SECONDS] [TARGET...]
#
# Builds the targets with Clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, then runs each (all of them unless
# named, without the fuzz_ prefix) for SECONDS (60 unless told), JOBS at a
# time (the number of cores unless told). Each run starts from a copy of its
# committed corpus in build/fuzz/corpus/NAME, so the repository stays as it is
# and what a run adds is there for the next one; an input that crashes, hangs
# or asks for too much memory is kept in build/fuzz/crashes/NAME/. Prints per
# target the executions and whether it failed, the log in build/fuzz/logs/;
# ends non-zero when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
elif [[ "${1:-}" == -j* ]]; then
  jobs=${1#-j}
  shift
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
case $seconds in '' | *[!0-9]*)
  echo "usage: $0 [-j JOBS] [SECONDS] [TARGET...]" >&2
  exit 2
  ;;
esac

./scripts/install-deps.sh
build=build/fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A leak inside Tremor that no caller can free (see the file).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/tremor.supp}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

echo "== building the fuzz targets with libFuzzer in $build"
cmake -S . -B "$build" -Wno-dev -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMIR_LIBFUZZER=ON -DVELLOMIR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets >"$build/build.log" 2>&1 || {
  tail -n 40 "$build/build.log" >&2
  exit 1
}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in tests/fuzz/corpus/*/; do
    name=$(basename "$dir")
    [ -x "$build/tests/fuzz/fuzz_$name" ] && targets+=("$name")
  done
fi

# The longest input each target is given: enough for its formats, small enough
# that every execution stays quick.
max_len() {
  case $1 in
    mp3_reader | mpc_reader | vorbis_reader | wav_reader | skin_image) echo 16384 ;;
    bmp_reader) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name=$1 corpus=$build/corpus/$1 crashes=$build/crashes/$1/ log=$build/logs/$1.log
  mkdir -p "$corpus" "$crashes" "$build/logs"
  cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  local status=0
  "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="$(max_len "$name")" \
    -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
    -artifact_prefix="$crashes" "$corpus" >"$log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$name.status"
}

echo "== running ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait

failed=0
printf '%-16s %12s  %s\n' target executions result
for name in "${targets[@]}"; do
  log=$build/logs/$name.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  status=$(cat "$build/logs/$name.status" 2>/dev/null || echo "?")
  if [ "$status" = 0 ]; then
    result=ok
  else
    failed=1
    kept=$(sed -n 's/.*Test unit written to //p' "$log" | tr '\n' ' ')
    result="FAILED (exit $status) input kept: ${kept:-none}; see $log"
  fi
  printf '%-16s %12s  %s\n' "$name" "${execs:-?}" "$result"
done
exit $failed
