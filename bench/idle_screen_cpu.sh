#!/usr/bin/env bash
# The idle adventure screen's share of a processor core, under a real X display: the Release
# game starts a new game on the demo map, the pointer rests in the middle of the map, and the
# game's processor time (user + system, from /proc) is read over SECONDS of rest. Beside it, in
# the same run, the baseline: a bare SDL window that waits for its events (bench/IdleWindow.cpp),
# once with no time-out and once waking every 10 ms. Full screen (the game's default) and in a
# window (F4). Every process runs pinned to CORES; the machine's load is printed with each row.
#
#   DISPLAY=:N bench/idle_screen_cpu.sh [--seconds S] [--runs R] [--cores LIST] [--game BINARY]... BUILD_DIR
#
# BUILD_DIR is a Release build (tarnholt, tools/datagen/datagen, bench/idle_window). Each --game
# adds a game binary to measure in turn (another build, to compare); without one the build's own.
# Needs xdotool, a window manager on the display, and an otherwise idle display.
set -euo pipefail

seconds=20
runs=3
cores=0,1
games=()
while [ $# -gt 1 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --game) games+=("$(realpath "$2")"); shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 1 ] || [ -z "${DISPLAY:-}" ]; then
  sed -n '8,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
build=$(realpath "$1")
[ ${#games[@]} -gt 0 ] || games=("$build/tarnholt")
command -v xdotool >/dev/null || { echo "idle_screen_cpu: xdotool is needed" >&2; exit 2; }

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
"$build/tools/datagen/datagen" "$work/game" >/dev/null
hz=$(getconf CLK_TCK)

# Processor ticks (user + system) of process $1, and voluntary switches of its main thread.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }

# Waits up to $2 seconds for the line $1 in the game's trace.
await_trace() {
  for _ in $(seq $(( $2 * 10 ))); do
    grep -q "$1" "$work/trace" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Measures the running process $pid over the rest: "SHARE WAKES" (percent of a core, main
# thread wake-ups a second).
measure() {
  local t0 s0 w0 t1 s1 w1
  t0=$(ticks "$pid"); w0=$(switches "$pid"); s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(ticks "$pid"); w1=$(switches "$pid"); s1=$(date +%s.%N)
  awk -v t="$((t1 - t0))" -v w="$((w1 - w0))" -v hz="$hz" -v a="$s0" -v b="$s1" \
    'BEGIN { printf "%.2f %.0f", 100 * t / hz / (b - a), w / (b - a) }'
}

stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# The bare window: "SHARE WAKES".
baseline() {
  taskset -c "$cores" "$build/bench/idle_window" "$@" &
  pid=$!
  sleep 2
  measure
  stop
}

# The game on the adventure map: "SHARE WAKES", or "failed" when it never got there.
game() {
  local binary=$1 mode=$2
  mkdir -p "$work/config"
  rm -rf "$work/config"/*
  : >"$work/trace"
  TARNHOLT_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/config" TARNHOLT_TRACE=1 SDL_AUDIODRIVER=dummy \
    taskset -c "$cores" "$binary" --game-dir "$work/game" 2>"$work/trace" >/dev/null &
  pid=$!
  # The logos play to their end; the main menu's new-game key starts the demo map.
  if ! await_trace "main menu" 60; then stop; echo failed; return; fi
  sleep 1
  for _ in 1 2 3 4 5; do
    xdotool key n
    await_trace "game started on" 5 && break
  done
  if ! grep -q "game started on" "$work/trace"; then stop; echo failed; return; fi
  sleep 3
  if [ "$mode" = window ]; then xdotool key F4; sleep 2; fi
  # The pointer in the middle of the map view, away from every scrolling edge.
  xdotool mousemove --window "$(xdotool getactivewindow)" 300 280
  sleep 3
  measure
  stop
}

printf '%-12s %-36s %8s %8s %s\n' "mode" "process" "% core" "wakes/s" "load"
for run in $(seq "$runs"); do
  for mode in full window; do
    flag=()
    [ "$mode" = full ] && flag=(--full-screen)
    load=$(cut -d' ' -f1 /proc/loadavg)
    read -r share wakes <<<"$(baseline "${flag[@]}")"
    printf '%-12s %-36s %8s %8s %s\n' "$mode" "bare window, waiting" "$share" "$wakes" "$load"
    read -r share wakes <<<"$(baseline "${flag[@]}" --wake-ms 10)"
    printf '%-12s %-36s %8s %8s %s\n' "$mode" "bare window, waking every 10 ms" "$share" "$wakes" "$load"
    for g in "${games[@]}"; do
      load=$(cut -d' ' -f1 /proc/loadavg)
      read -r share wakes <<<"$(game "$g" "$mode")"
      printf '%-12s %-36s %8s %8s %s\n' "$mode" "$(basename "$(dirname "$g")")/$(basename "$g")" "$share" "${wakes:-}" "$load"
    done
  done
done
