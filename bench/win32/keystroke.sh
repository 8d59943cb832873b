#!/usr/bin/env bash
# The CPU one typed character costs at the end of a long input in orlinde.exe under Wine, next to
# the floors: the same keystrokes in orlinde-bare-edit.exe, two bare text boxes of the window's
# kind (Scintilla; CONTROL=edit for the system's edit control) holding the same input and
# results, typed into alone ("bare") and with the results box's last line rewritten on each
# keystroke ("bare-follow"). The time orlinde-cli.exe takes for the same input, as a batch, is the
# floor of the calculation a paste brings ("cli"). Each program gets its text, settles,
# then takes KEYS presses of "1" from xdotool; the CPU of its process (utime + stime in /proc,
# which Wine's process is) and of the Wine server and X server is read from idle to idle and
# divided by KEYS.
#
# Usage: bench/win32/keystroke.sh [LINES...]   (default: 10000 100000)
# Needs build-windows/ (scripts/build-windows.sh --build-only) and build/orlinde-cli. KEYS sets
# the number of presses (default 40).
# Output, two lines per program and size: the paste of the input (CPU of the program, and wall
# time to the last work, to within the half second settle polls at), and the keys:
#   program=orlinde|bare|bare-follow lines=N paste_app_ms=… paste_wall_ms=…
#   program=orlinde|bare|bare-follow lines=N keys=K app_ms_per_key=…
#     wineserver_ms_per_key=… xvfb_ms_per_key=…
#   program=cli lines=N batch_wall_ms=…
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-windows
keys=${KEYS:-40}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
control=${CONTROL:-scintilla}
for needed in "$out/orlinde.exe" "$out/orlinde-bare-edit.exe" "$out/orlinde-cli.exe" \
  "$root/build/orlinde-cli"; do
  [ -x "$needed" ] || { echo "keystroke: $needed is missing" >&2; exit 1; }
done

# shellcheck source=tests/win32/wine_display.sh
. "$root/tests/win32/wine_display.sh"
# shellcheck source=bench/win32/wine_measure.sh
. "$root/bench/win32/wine_measure.sh"
bench_start "$out"

measure() {  # name, lines, pid, window
  local name=$1 lines=$2 pid=$3 window=$4 server
  server=$(wineserver_pid)
  read -r cx cy < <(window_corner "$window")
  # The caret at the end of the input, then settled.
  xdotool mousemove $((cx + 200)) $((cy + 100)) click 1
  xdotool key --clearmodifiers ctrl+End
  settle "$pid"
  local app0 server0 xvfb0 app1 server1 xvfb1
  app0=$(ticks "$pid") server0=$(ticks "$server") xvfb0=$(ticks "$wine_display_xvfb")
  # Far enough apart that each is handled, and painted, before the next comes.
  for _ in $(seq "$keys"); do
    xdotool key 1
    sleep 0.2
  done
  settle "$pid"
  app1=$(ticks "$pid") server1=$(ticks "$server") xvfb1=$(ticks "$wine_display_xvfb")
  # Two seconds of quiet are part of each settle; their CPU is nil, so the deltas are the keys'.
  awk -v n="$name" -v l="$lines" -v k="$keys" -v hz="$hz" \
    -v a=$((app1 - app0)) -v s=$((server1 - server0)) -v x=$((xvfb1 - xvfb0)) \
    'BEGIN { printf "program=%s lines=%d keys=%d app_ms_per_key=%.2f wineserver_ms_per_key=%.2f xvfb_ms_per_key=%.2f\n", n, l, k, a * 1000 / hz / k, s * 1000 / hz / k, x * 1000 / hz / k }'
}

for lines in "${sizes[@]}"; do
  bench_input "$lines" >"$work/input.txt"
  "$root/build/orlinde-cli" <"$work/input.txt" >"$work/results.txt"
  cli_start=$(date +%s%N)
  "$wine_run" "$out/orlinde-cli.exe" <"$work/input.txt" >/dev/null 2>&1
  echo "program=cli lines=$lines batch_wall_ms=$((($(date +%s%N) - cli_start) / 1000000))"

  # Every program gets the input pasted, as a person would give it; orlinde.exe calculates it,
  # the bare programs read the same results from a file, with the line breaks "\r\n" that the
  # paste gets from Wine's clipboard. The bare ones are typed into alone, and with the results
  # box following each keystroke.
  sed 's/$/\r/' "$work/results.txt" | head -c -2 >"$work/results.crlf"
  : >"$work/empty"
  for mode in orlinde bare bare-follow; do
    printf '%s' "$(cat "$work/input.txt")" | xclip -i -selection clipboard >/dev/null 2>&1
    if [ "$mode" = orlinde ]; then
      # A fresh state folder each time, or the window would start with the text it kept from
      # the run before (Wine takes %LOCALAPPDATA% from the prefix, which is this benchmark's own).
      rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Local/Orlinde
      "$wine_run" "$out/orlinde.exe" >/dev/null 2>&1 </dev/null &
      title=Orlinde
    else
      follow=()
      if [ "$mode" = bare-follow ]; then follow=(--follow); fi
      "$wine_run" "$out/orlinde-bare-edit.exe" --control "$control" "${follow[@]}" \
        "$(winepath -w "$work/empty" 2>/dev/null)" \
        "$(winepath -w "$work/results.crlf" 2>/dev/null)" >/dev/null 2>&1 </dev/null &
      title="Bare edit"
    fi
    program=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    read -r cx cy < <(window_corner "$window")
    xdotool mousemove $((cx + 200)) $((cy + 100)) click 1
    settle "$program"
    local_start=$(ticks "$program")
    wall_start=$(date +%s%N)
    xdotool key --clearmodifiers ctrl+v
    sleep 1
    settle "$program"
    # settle ends two seconds of quiet after the last work.
    wall_ms=$((($(date +%s%N) - wall_start) / 1000000 - 2000))
    awk -v n="$mode" -v l="$lines" -v hz="$hz" -v a=$(($(ticks "$program") - local_start)) \
      -v w="$wall_ms" \
      'BEGIN { printf "program=%s lines=%d paste_app_ms=%.0f paste_wall_ms=%d\n", n, l, a * 1000 / hz, w }'
    measure "$mode" "$lines" "$program" "$window"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=
  done
done
