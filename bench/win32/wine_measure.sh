# shellcheck shell=bash
# Sourced by the benchmarks of bench/win32 after tests/win32/wine_display.sh: their display and
# scratch folder, reading the CPU a program under Wine has used, waiting for it to go quiet, and
# finding its window's client area.

# Starts the display and the build's prefix (BUILD_DIR), with a scratch folder in $work; the
# program being measured, whose process is $program, is ended with them when the script exits.
bench_start() {  # BUILD_DIR
  work=$(mktemp -d)
  program=
  trap bench_finish EXIT
  wine_display_start "$1"
}
bench_finish() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  wine_display_stop
  rm -rf "$work"
}

hz=$(getconf CLK_TCK)
ticks() {  # utime + stime of a process, in clock ticks
  if [ "$1" != 0 ] && [ -r "/proc/$1/stat" ]; then
    awk '{print $14 + $15}' "/proc/$1/stat"
  else
    echo 0
  fi
}
# The Wine server of this prefix: it works in a folder named after the prefix's device and inode.
wineserver_pid() {
  local name device inode
  read -r device inode < <(stat -c '%d %i' "$WINEPREFIX")
  name=$(printf 'server-%x-%x' "$device" "$inode")
  for pid in $(pgrep -x wineserver64 || true) $(pgrep -x wineserver || true); do
    if [ "$(basename "$(readlink "/proc/$pid/cwd" 2>/dev/null)")" = "$name" ]; then
      echo "$pid"
      return
    fi
  done
  echo 0
}
# Waits until the process has used no CPU for two seconds.
settle() {
  local last now quiet=0
  last=$(ticks "$1")
  while [ $quiet -lt 4 ]; do
    sleep 0.5
    now=$(ticks "$1")
    if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
  done
}
window_corner() {  # the screen position of the client area's top-left corner of window $1
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local frame=$(((WIDTH - 422) / 2))
  echo "$((X + frame)) $((Y + HEIGHT - ${ORLINDE_CLIENT_HEIGHT:-358} - frame))"
}
# The input of the keystroke benchmarks: N lines of the kinds the Qt window's keystroke benchmark
# types after, each a little different.
bench_input() {  # lines
  awk -v n="$1" 'BEGIN {
    split("12.5*(3+4)/7|(1+2)3|一共 1,000 元 + 20%|2^10-1|3.14.15+2.7.1|1/3", kinds, "|")
    for (i = 0; i < n; ++i) printf "%s+%d\n", kinds[i % 6 + 1], i
  }'
}
