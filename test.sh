#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests with AddressSanitizer and UBSan,
# generates the data and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNHOLT_SANITIZE=ON >/dev/null
cmake --build build-test
./build-test/tools/datagen/datagen build-test/game

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# What the system's libraries keep until the process ends is not the game's leak (see the file).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export TARNHOLT_TEST_GAME_DIR="$PWD/build-test/game"
export TARNHOLT_BINARY="$PWD/build-test/tarnholt"
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
