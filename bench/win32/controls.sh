#!/usr/bin/env bash
# The candidates for the window's text boxes side by side under Wine: the system's edit control,
# the rich edit control (msftedit.dll, plain text) and Scintilla, each in orlinde-bare-edit.exe
# (two boxes of the window's places and font, no calculation), at each size of input:
#   paste       the whole input pasted into the empty first box (the results box already full);
#   end         a "1" typed at the end of the last line;
#   middle      a "1" typed at the start of the middle line;
#   return      Return typed at the end;
#   paste1000   1,000 more lines pasted at the end;
#   end-follow  a "1" at the end with the results box's last line rewritten on each change
#               (--follow), the floor of a window that shows a result per keystroke.
# CPU is that of the program's process (utime + stime in /proc), of the Wine server and of the
# X server, read from idle to idle and divided by the number of events; wall is from the first
# event to the last work, to within the half second that idleness is polled at.
#
# Usage: bench/win32/controls.sh [LINES...]   (default: 10000 100000 1000000)
# Needs build-windows/ (scripts/build-windows.sh --build-only) and build/orlinde-cli. CONTROLS
# chooses the controls (default "edit richedit scintilla"), KEYS the number of each key (20),
# PASTES the number of 1,000-line pastes (3).
# Output, a line per control, size and event:
#   control=C lines=N event=E count=K app_ms=… wineserver_ms=… xvfb_ms=… wall_ms=…
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-windows
keys=${KEYS:-20}
pastes=${PASTES:-3}
read -r -a controls <<<"${CONTROLS:-edit richedit scintilla}"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
for needed in "$out/orlinde-bare-edit.exe" "$root/build/orlinde-cli"; do
  [ -x "$needed" ] || { echo "controls: $needed is missing" >&2; exit 1; }
done

# shellcheck source=tests/win32/wine_display.sh
. "$root/tests/win32/wine_display.sh"
# shellcheck source=bench/win32/wine_measure.sh
. "$root/bench/win32/wine_measure.sh"
bench_start "$out"

# Runs the command COUNT times (with a pause that lets each be handled and painted before the
# next), then waits for quiet, and writes the CPU and wall time per run.
timed() {  # control lines event count command...
  local control=$1 lines=$2 event=$3 count=$4
  shift 4
  local server app0 server0 xvfb0 wall0 app1 server1 xvfb1 wall_ms
  server=$(wineserver_pid)
  settle "$program"
  app0=$(ticks "$program") server0=$(ticks "$server") xvfb0=$(ticks "$wine_display_xvfb")
  wall0=$(date +%s%N)
  for _ in $(seq "$count"); do
    "$@"
    sleep 0.2
  done
  settle "$program"
  wall_ms=$((($(date +%s%N) - wall0) / 1000000 - 2000))
  app1=$(ticks "$program") server1=$(ticks "$server") xvfb1=$(ticks "$wine_display_xvfb")
  awk -v c="$control" -v l="$lines" -v e="$event" -v k="$count" -v hz="$hz" \
    -v a=$((app1 - app0)) -v s=$((server1 - server0)) -v x=$((xvfb1 - xvfb0)) -v w="$wall_ms" \
    'BEGIN { printf "control=%s lines=%d event=%s count=%d app_ms=%.1f wineserver_ms=%.1f xvfb_ms=%.1f wall_ms=%d\n", c, l, e, k, a * 1000 / hz / k, s * 1000 / hz / k, x * 1000 / hz / k, w / k }'
}

start() {  # control [--follow]: starts the bare program with the results, empty input box
  "$wine_run" "$out/orlinde-bare-edit.exe" --control "$@" \
    "$(winepath -w "$work/empty" 2>/dev/null)" \
    "$(winepath -w "$work/results.crlf" 2>/dev/null)" >/dev/null 2>&1 </dev/null &
  program=$!
  window=$(timeout 900 xdotool search --sync --onlyvisible --name '^Bare edit$' | head -n 1)
  read -r cx cy < <(window_corner "$window")
  xdotool mousemove $((cx + 200)) $((cy + 100)) click 1
}
stop() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
}
clip() { printf '%s' "$(cat "$1")" | xclip -i -selection clipboard >/dev/null 2>&1; }

: >"$work/empty"
bench_input 1000 | sed 's/^/9/' >"$work/more.txt"
for lines in "${sizes[@]}"; do
  bench_input "$lines" >"$work/input.txt"
  "$root/build/orlinde-cli" <"$work/input.txt" >"$work/results.txt"
  sed 's/$/\r/' "$work/results.txt" | head -c -2 >"$work/results.crlf"
  for control in "${controls[@]}"; do
    start "$control"
    clip "$work/input.txt"
    timed "$control" "$lines" paste 1 xdotool key --clearmodifiers ctrl+v
    xdotool key --clearmodifiers ctrl+End
    timed "$control" "$lines" end "$keys" xdotool key 1
    xdotool key F5
    timed "$control" "$lines" middle "$keys" xdotool key 1
    xdotool key --clearmodifiers ctrl+End
    timed "$control" "$lines" return "$keys" xdotool key Return
    clip "$work/more.txt"
    timed "$control" "$lines" paste1000 "$pastes" xdotool key --clearmodifiers ctrl+v
    stop

    start "$control" --follow
    clip "$work/input.txt"
    xdotool key --clearmodifiers ctrl+v
    xdotool key --clearmodifiers ctrl+End
    timed "$control" "$lines" end-follow "$keys" xdotool key 1
    stop
  done
done
