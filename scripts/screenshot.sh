#!/usr/bin/env bash
# Takes the screenshot that the AppStream data shows, docs/screenshot.png: the window of the build
# in build/ (or the program given as the first argument) on a virtual X display, with a few
# sloppy lines typed into it as a person would, cropped to the window. The second argument
# names another output file.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/orlinde}
output=${2:-docs/screenshot.png}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot: $program is not built" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# A plain English desktop, so the screenshot does not depend on the machine it is taken on, and
# a state folder of its own, so that no text kept from an earlier run shows.
LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_STATE_HOME=$work/state "$program" \
  2>"$work/program.log" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orlinde$' | head -n 1)
sleep 1

# The input box fills the window's middle; a click there gives it the keyboard.
xdotool mousemove --window "$window" 200 100 click 1
lines=('2(3+.5)' '1/3' '12.5.6+1' '(1+2)*3)' '100/7')
for i in "${!lines[@]}"; do
  [ "$i" -eq 0 ] || xdotool key --window "$window" Return
  xdotool type --delay 20 --window "$window" "${lines[$i]}"
done
xdotool mousemove 0 0
sleep 1
# -strip leaves out the time stamps, so taking it again changes the file only if the window did.
import -window "$window" -strip "$output"
echo "screenshot: $output, $(identify -format '%w x %h' "$output")"
