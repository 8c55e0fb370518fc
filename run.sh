#!/usr/bin/env bash
# Installs what is missing, builds the game, generates its data and starts it.
# Extra arguments go to the game (for example --script FILE).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNHOLT_TESTS=OFF -DTARNHOLT_BENCH=OFF >/dev/null
cmake --build build --target tarnholt datagen
./build/tools/datagen/datagen build/game

# Without a display (a server, CI) SDL's dummy drivers let the game run headless.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
exec ./build/tarnholt --game-dir build/game "$@"
