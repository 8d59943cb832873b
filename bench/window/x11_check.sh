#!/usr/bin/env bash
# The real window on a real X server, driven as a person would: under Xvfb (with openbox when it
# is installed), a text of LINES lines is pasted into the input box through the clipboard, and
# KEYS keys are then typed at its end with xdotool, a key every DELAY milliseconds. The same is
# done to the bare window with the same two boxes (its results box holding the same results
# from the start, and nothing following the typing). For each, the process's CPU time (utime +
# stime of /proc/PID/stat) is read from idle to idle, with the caret's blinking while idle
# taken off, and its resident memory after the paste.
#
# Usage: bench/window/x11_check.sh [BUILD_DIR] — LINES (1000000), KEYS (300), DELAY (100) and
# SHOTS (a folder for screenshots) from the environment.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
lines=${LINES:-1000000}
keys=${KEYS:-300}
delay=${DELAY:-100}
shots=${SHOTS:-}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

hz=$(getconf CLK_TCK)
cpu_ms() { awk -v hz="$hz" '{ print ($14 + $15) * 1000 / hz }' "/proc/$1/stat"; }
rss_mib() { awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }

# Waits until the process has used no CPU for a whole second.
wait_idle() {
  local pid=$1 before after
  after=$(cpu_ms "$pid")
  while true; do
    before=$after
    sleep 1
    after=$(cpu_ms "$pid")
    if awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b < 15) }'; then return; fi
  done
}

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
sleep 1
wm=none
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  wm=openbox
  sleep 1
fi

"$build/orlinde-batch-lines" "$lines" > "$work/input.txt"
"$build/orlinde-cli" < "$work/input.txt" > "$work/results.txt"
echo "x11: $lines lines ($(wc -c < "$work/input.txt") bytes), window manager: $wm, $(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"

measure() {
  local name=$1 title=$2
  shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=($pid)
  local window
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  wait_idle "$pid"
  local rss_start
  rss_start=$(rss_mib "$pid")

  xclip -selection clipboard -i < "$work/input.txt"
  local start
  start=$(cpu_ms "$pid")
  xdotool key ctrl+v
  sleep 2
  wait_idle "$pid"
  local paste
  paste=$(awk -v a="$(cpu_ms "$pid")" -v b="$start" 'BEGIN { print a - b }')
  local rss
  rss=$(rss_mib "$pid")
  [ -n "$shots" ] && import -window root "$shots/$name-pasted.png"

  xdotool key ctrl+End
  wait_idle "$pid"
  # The idle rate (the caret blinks), taken off the typing's CPU for its whole wall time.
  local idle_start idle_wall_start idle_rate
  idle_start=$(cpu_ms "$pid")
  idle_wall_start=$(date +%s.%N)
  sleep 10
  idle_rate=$(awk -v a="$(cpu_ms "$pid")" -v b="$idle_start" -v w="$(date +%s.%N)" \
    -v v="$idle_wall_start" 'BEGIN { print (a - b) / (w - v) }')

  local text wall_start typed
  text=$(head -c "$keys" /dev/zero | tr '\0' '7')
  start=$(cpu_ms "$pid")
  wall_start=$(date +%s.%N)
  xdotool type --delay "$delay" "$text"
  wait_idle "$pid"
  typed=$(awk -v a="$(cpu_ms "$pid")" -v b="$start" -v r="$idle_rate" -v w="$(date +%s.%N)" \
    -v v="$wall_start" 'BEGIN { print a - b - r * (w - v) }')
  [ -n "$shots" ] && import -window root "$shots/$name-typed.png"
  printf 'x11 %s: paste_cpu_ms=%.0f per_key_cpu_ms=%.2f idle_cpu_ms_per_s=%.2f rss_start_mib=%s rss_mib=%s\n' \
    "$name" "$paste" "$(awk -v t="$typed" -v k="$keys" 'BEGIN { print t / k }')" "$idle_rate" \
    "$rss_start" "$rss"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

measure window Orlinde "$build/orlinde"
measure bare Bare "$build/orlinde-bare-window" "$work/results.txt"
