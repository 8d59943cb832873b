#!/usr/bin/env bash
# The real window on a real X server, driven as a person would: under Xvfb (with openbox when it
# is installed), a text of LINES lines is pasted into the input box through the clipboard, and
# keys are then pressed at its end with xdotool, one every DELAY milliseconds: KEYS digits
# lengthening the last line, with Return and Backspace inside and at the end of it (below). The
# same is done to the bare window with the same two boxes, whose input edits rewrite the result
# lines they touch (its results box holding the same results from the start). For each, the
# process's CPU time (the sum over its threads of /proc/PID/task/*/schedstat, in nanoseconds) is
# read before and after each key, with the caret's blinking while idle taken off, and summed by
# the kind of key; and its resident memory after the paste. LINES may list several sizes
# ("1000 1000000"), measured in the same run and compared at the end. Each window starts with a
# state folder of its own.
#
# With WHERE=start, the keys are pressed at the start of the input instead, the first line taking
# the digits. With A11Y=1, a session bus and the accessibility bus run as on a desktop, which
# turns on Qt's accessibility in both windows.
#
# Usage: bench/window/x11_check.sh [BUILD_DIR] — LINES (1000000), KEYS (300), DELAY (100), WHERE
# (end), A11Y and SHOTS (a folder for screenshots) from the environment.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
sizes=${LINES:-1000000}
keys=${KEYS:-300}
delay=${DELAY:-100}
where=${WHERE:-end}
case $where in
  end) goto=ctrl+End ;;
  start) goto=ctrl+Home ;;
  *) echo "WHERE is end or start" >&2; exit 2 ;;
esac
shots=${SHOTS:-}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# CPU time of all the process's threads, in nanoseconds.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'
}
now_ns() { date +%s%N; }
rss_mib() { awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }

# Waits until the process has used no more than 15 ms of CPU in a whole second.
wait_idle() {
  local pid=$1 before after
  after=$(cpu_ns "$pid")
  while true; do
    before=$after
    sleep 1
    after=$(cpu_ns "$pid")
    if [ ! -d "/proc/$pid" ]; then echo "x11: process $pid ended" >&2; exit 1; fi
    if [ $((after - before)) -lt 15000000 ]; then return; fi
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
a11y=off
if [ -n "${A11Y:-}" ]; then
  # The accessibility bus leaves its address on the root window, where Qt finds it.
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  pids+=("${bus##*$'\n'}")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
  sleep 2
  if xprop -root AT_SPI_BUS | grep -q unix; then a11y=on; fi
fi

# The keys pressed after the paste, each with its kind. At the end, Backspace first joins the
# empty line after the last line to it, so that the digits lengthen the last line of the text,
# which soon wraps and is the widest line the boxes have laid out. After every ten digits, Return
# splits the line two digits from its end and Backspace joins the two again; then Return at the
# line's end and Backspace joining the new empty line back.
sequence=()
[ "$where" = end ] && sequence+=("join_empty BackSpace")
for ((i = 1; i <= keys; ++i)); do
  sequence+=("digit 7")
  if ((i % 10 == 0 || i == keys)); then
    sequence+=("move Left" "move Left" "return_split Return" "join_split BackSpace" "move End")
    sequence+=("return_end Return" "join_empty BackSpace")
  fi
done
kinds=(digit return_end return_split join_empty join_split move)
sleep_s=$(awk -v d="$delay" 'BEGIN { printf "%.3f", d / 1000 }')
declare -A figure

measure() {
  local name=$1 lines=$2 title=$3
  shift 3
  XDG_STATE_HOME=$(mktemp -d -p "$work") "$@" >/dev/null 2>&1 &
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
  start=$(cpu_ns "$pid")
  xdotool key ctrl+v
  sleep 2
  wait_idle "$pid"
  local paste=$(($(cpu_ns "$pid") - start))
  local rss
  rss=$(rss_mib "$pid")
  [ -n "$shots" ] && import -window root "$shots/$name-$lines-pasted.png"

  xdotool key "$goto"
  wait_idle "$pid"
  # The idle rate (the caret blinks), in nanoseconds of CPU per second, taken off each key's
  # CPU for the wall time it was measured over.
  local idle_start idle_wall
  idle_start=$(cpu_ns "$pid")
  idle_wall=$(now_ns)
  sleep 10
  local idle_rate=$((($(cpu_ns "$pid") - idle_start) * 1000000000 / ($(now_ns) - idle_wall)))

  local -A sum=() count=()
  local entry kind key before wall after
  for entry in "${sequence[@]}"; do
    kind=${entry%% *}
    key=${entry#* }
    before=$(cpu_ns "$pid")
    wall=$(now_ns)
    xdotool key "$key"
    sleep "$sleep_s"
    after=$(cpu_ns "$pid")
    sum[$kind]=$((${sum[$kind]:-0} + after - before - idle_rate * ($(now_ns) - wall) / 1000000000))
    count[$kind]=$((${count[$kind]:-0} + 1))
  done
  wait_idle "$pid"
  [ -n "$shots" ] && import -window root "$shots/$name-$lines-typed.png"
  local report="x11 $name lines=$lines: paste_cpu_ms=$((paste / 1000000))"
  for kind in "${kinds[@]}"; do
    [ -n "${count[$kind]:-}" ] || continue
    figure[$name,$lines,$kind]=$(awk -v s="${sum[$kind]}" -v c="${count[$kind]}" \
      'BEGIN { printf "%.2f", s / c / 1e6 }')
    report+=" ${kind}_ms=${figure[$name,$lines,$kind]}(${count[$kind]})"
  done
  report+=" idle_cpu_ms_per_s=$(awk -v r="$idle_rate" 'BEGIN { printf "%.2f", r / 1e6 }')"
  echo "$report rss_start_mib=$rss_start rss_mib=$rss"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

echo "x11: window manager: $wm, accessibility: $a11y, $(nproc) cores," \
  "load: $(cut -d' ' -f1-3 /proc/loadavg), $keys digits at the $where, a key every $delay ms"
for lines in $sizes; do
  "$build/orlinde-batch-lines" "$lines" > "$work/input.txt"
  "$build/orlinde-cli" < "$work/input.txt" > "$work/results.txt"
  echo "x11: $lines lines ($(wc -c < "$work/input.txt") bytes)"
  measure window "$lines" Orlinde "$build/orlinde"
  measure bare "$lines" Bare "$build/orlinde-bare-window" "$work/results.txt"
done
echo "x11: load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# Ratios within this run: the window against the bare window at each size, and against itself
# at the first size.
read -r -a list <<< "$sizes"
for lines in "${list[@]}"; do
  line="x11 ratios lines=$lines:"
  for kind in "${kinds[@]}"; do
    [ -n "${figure[window,$lines,$kind]:-}" ] || continue
    line+=" ${kind}_to_bare=$(awk -v a="${figure[window,$lines,$kind]}" \
      -v b="${figure[bare,$lines,$kind]}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
    if [ "$lines" != "${list[0]}" ]; then
      line+=" ${kind}_to_${list[0]}_lines=$(awk -v a="${figure[window,$lines,$kind]}" \
        -v b="${figure[window,${list[0]},$kind]}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
    fi
  done
  echo "$line"
done
