#!/usr/bin/env bash
# Checks the format and the lock annotations (a Clang build with its
# thread-safety analysis), then builds and runs every test three ways: an
# optimised build, a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# and the threaded tests under ThreadSanitizer. Any failure, analysis finding or
# sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

echo "== format"
# Every C++ file stays as .clang-format lays it out, so no change drifts.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The install script put in sox, lame, mpg123 and Xvfb: a test that would skip
# itself without one fails instead, so a broken install cannot pass unseen.
export VELLOMIR_REQUIRE_TOOLS=1

configure_and_build() {
  local dir=$1 target=$2; shift 2
  cmake -S . -B "build/$dir" -Wno-dev "$@" >/dev/null
  cmake --build "build/$dir" -j "$jobs" --target "$target"
}

echo "== lock annotations (Clang's thread-safety analysis, compile only)"
# Built, never run: the analysis speaks at compile time. Tests are listed when
# ctest runs them, so the build starts none of them.
configure_and_build clang all -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DVELLOMIR_THREAD_SAFETY=ON \
  -DVELLOMIR_BENCH=OFF -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
./tests/check_thread_annotations.sh .

echo "== optimised build"
configure_and_build release all -DCMAKE_BUILD_TYPE=Release -DVELLOMIR_WERROR=ON
ctest --test-dir build/release -j "$jobs" --output-on-failure

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
configure_and_build asan all -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DVELLOMIR_SANITIZE=address
ctest --test-dir build/asan -j "$jobs" --output-on-failure

echo "== ThreadSanitizer build (threaded tests)"
configure_and_build tsan thread_tests -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DVELLOMIR_SANITIZE=thread
ctest --test-dir build/tsan -j "$jobs" -L threads --output-on-failure
