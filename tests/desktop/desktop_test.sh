#!/usr/bin/env bash
# The window on one desktop, looked at from inside (the probe's report) and from outside
# (screenshots of the display, measured caption by caption).
#
#   desktop_test.sh SCENARIO ORLINDE PROBE SHOTS
#
# SCENARIO is one of StartUp, X11, X11Dark, X11Scale1.5, X11Scale2, Wayland, WaylandDarkScale2,
# XWayland. Each starts its own display servers in a temporary folder and stops them on exit;
# the screenshots stay in SHOTS/SCENARIO.
set -euo pipefail
scenario=$1
orlinde=$2
probe=$3
shots=$4/$scenario

rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*" >&2
  exit 1
}

# Nothing of the caller's desktop, language or the test runner's platform reaches the window.
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_ENABLE_HIGHDPI_SCALING QT_STYLE_OVERRIDE GTK_THEME DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET \
  XDG_SESSION_TYPE XDG_CURRENT_DESKTOP LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
export HOME=$work/home
# Under the sanitizers, leaks of the libraries beneath the toolkit on a real display are not
# Orlinde's.
LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$work/probe"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Waits up to 20 seconds for a command to succeed.
wait_for() {
  local _
  for _ in $(seq 200); do
    if "$@" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself; the display is checked by connecting to it, and a server
# that cannot be reached (another program on this machine took its socket) is replaced. Without
# -noreset the server resets whenever its last client leaves, and a client that connects during
# the reset (the window manager, right after the check) is turned away.
start_xvfb() {  # WIDTH HEIGHT
  local attempt pid
  for attempt in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" \
      2>"$work/xvfb.log" &
    pid=$!
    pids+=("$pid")
    wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    if wait_for xprop -root _NET_SUPPORTED; then return 0; fi
    echo "Xvfb on $DISPLAY cannot be reached (attempt $attempt)" >&2
    kill "$pid" 2>/dev/null || true
  done
  fail "no X display could be reached"
}

start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=("$!")
  wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start on $DISPLAY: $(cat "$work/openbox.log")"
}

start_weston() {  # extra weston options
  local socket=orlinde-test-$$
  # Pixman draws the output so that screenshots show it; no idle time, or the output sleeps
  # and stops sending frames.
  weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
    --no-config --debug --log="$work/weston.log" "$@" >/dev/null 2>&1 &
  pids+=("$!")
  wait_for test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start"
  export WAYLAND_DISPLAY=$socket
  if [[ " $* " == *" --xwayland "* ]]; then
    wait_for grep -q "xserver listening on display" "$work/weston.log" ||
      fail "weston started no XWayland"
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
    export DISPLAY
  fi
}

# Starts the probe and waits for its report; the probe stays up for screenshots.
probe_show() {  # extra probe options
  rm -f "$work/probe/report.txt"
  "$probe" show "$work/probe" --maximise --hold 60 "$@" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  pids+=("$probe_pid")
  wait_for grep -qx ready "$work/probe/report.txt" ||
    fail "the probe's window did not come up or did not stay up: $(cat "$work/probe.err")"
  cp "$work/probe/report.txt" "$shots/report.txt"
  cp "$work/probe/grab.png" "$shots/grab.png"
  kill -0 "$probe_pid" || fail "the probe ended: $(cat "$work/probe.err")"
  # The tooltips (科学计算's examples, 置顶's reason) are drawn in the theme's own colours.
  awk -v c="$(report tooltip_contrast)" 'BEGIN { exit !(c >= 4.5) }' ||
    fail "tooltips read at only $(report tooltip_contrast):1"
}

stop_probe() {
  kill "$probe_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
}

report() {  # KEY: the rest of the report's line that starts with KEY
  sed -n "s/^$1 //p" "$work/probe/report.txt" | head -n 1
}

expect_report() {  # KEY VALUE
  [[ "$(report "$1")" == "$2" ]] || fail "$1 is '$(report "$1")', expected '$2'"
}

# The contrast of every caption in IMAGE, whose window area starts at X Y.
measure() {  # IMAGE X Y
  "$probe" measure "$1" "$work/probe/report.txt" "$2" "$3" >"$shots/contrast.txt" ||
    fail "a caption does not read in $1: $(grep UNREADABLE "$shots/contrast.txt")"
  echo "$scenario contrast from $(basename "$1"):"
  sed 's/^/  /' "$shots/contrast.txt"
}

screenshot_x() {  # FILE
  import -window root "$1" || fail "no screenshot of $DISPLAY"
}

screenshot_weston() {  # FILE
  rm -rf "$work/shooter"
  mkdir "$work/shooter"
  (cd "$work/shooter" && weston-screenshooter) || fail "weston took no screenshot"
  mv "$work/shooter"/*.png "$1"
}

# The probe's window where the display shows it, found by the picture it drew of itself.
locate() {  # IMAGE
  "$probe" locate "$1" "$work/probe/grab.png" || fail "the window is not on the screen in $1"
}

# The program itself starts on this desktop, stays up with the user's text, and is shown.
orlinde_stays_up() {  # SCREENSHOT-COMMAND FILE
  "$orlinde" >"$work/orlinde.out" 2>"$work/orlinde.err" &
  local pid=$!
  pids+=("$pid")
  sleep 2
  kill -0 "$pid" || fail "orlinde ended: $(cat "$work/orlinde.err")"
  "$1" "$2"
  kill -0 "$pid" || fail "orlinde ended: $(cat "$work/orlinde.err")"
  kill "$pid"
  wait "$pid" || true
}

# The window's client area, at X Y on the screen, lies where centring the whole window puts it.
expect_centred() {  # none|framed X Y
  local ratio screen_w screen_h x=$2 y=$3
  ratio=$(report ratio)
  read -r screen_w screen_h <<<"$(report screen)"
  awk -v r="$ratio" -v sw="$screen_w" -v sh="$screen_h" -v x="$x" -v y="$y" -v frame="$1" '
    function abs(v) { return v < 0 ? -v : v }
    BEGIN {
      ex = int((sw / r - 428) / 2) * r; ey = int((sh / r - 387) / 2) * r
      # Without a window manager the client area is placed there; with one, its frame is.
      slack_x = 1; slack_y = 1
      if (frame != "none") { slack_x = 12 * r; slack_y = 40 * r }
      if (abs(x - ex) > slack_x || abs(y - ey) > slack_y) {
        printf "the window is at %d,%d, not centred at %d,%d\n", x, y, ex, ey; exit 1 }
    }' || fail "not centred"
}

expect_survived_maximise() {  # [what maximising did, where nobody maximises]
  expect_report maximised "${1:-grew filled back}"
  expect_report size "422 358"
  expect_report input '1+2\n3*4'
  expect_report results '1+2=3.00\n3*4=12.00\n'
}

case $scenario in
  StartUp)
    # Help and version answer on standard output without a display.
    out=$("$orlinde" --help 2>"$work/err") || fail "--help ended with status $?"
    [[ $out == "Usage: orlinde"* ]] || fail "--help printed: $out"
    [ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
    out=$("$orlinde" --version 2>"$work/err") || fail "--version ended with status $?"
    [[ $out =~ ^orlinde\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
    # Without a usable display: one line on standard error, status 1, no core dump.
    no_window() {  # WHAT, then the environment for orlinde
      local what=$1 status=0
      shift
      env "$@" "$orlinde" >"$work/out" 2>"$work/err" || status=$?
      [ "$status" -eq 1 ] || fail "$what: status $status, expected 1: $(cat "$work/err")"
      [ ! -s "$work/out" ] || fail "$what: wrote to standard output"
      [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err")"
      grep -q '^orlinde: cannot open the window' "$work/err" || fail "$what: $(cat "$work/err")"
      echo "$what: $(cat "$work/err")"
    }
    no_window "no display" PATH="$PATH"
    no_window "an X display that is not there" DISPLAY=:4095
    no_window "a Wayland display that is not there" WAYLAND_DISPLAY=orlinde-nowhere
    no_window "the user's xcb without a display" QT_QPA_PLATFORM=xcb
    finished=$scenario
    ;;

  X11)
    # A window manager, as on an X11 desktop; the user's language is Chinese.
    start_xvfb 1024 768
    start_window_manager
    LANG=zh_CN.UTF-8 probe_show
    expect_report platform xcb
    expect_report theme light
    expect_report on_top enabled
    [[ "|$(report menu)|" == *"|撤消(&U)|"*"|全选|"* ]] || fail "menus not in Chinese: $(report menu)"
    expect_survived_maximise
    screenshot_x "$shots/screen.png"
    read -r x y <<<"$(report position)"
    expect_centred framed "$x" "$y"
    measure "$shots/screen.png" "$x" "$y"
    window=$(report window)
    # 置顶 puts the window in the window manager's topmost band and takes it out again.
    read -r cx cy cw ch <<<"$(report "caption 选择框1")"
    xdotool mousemove --window "$window" $((cx + cw / 2)) $((cy + ch / 2)) click 1
    wait_for sh -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
      fail "ticking 置顶 did not keep the window on top: $(xprop -id "$window" _NET_WM_STATE)"
    sleep 0.6  # not a double click
    xdotool mousemove --window "$window" $((cx + cw / 2)) $((cy + ch / 2)) click 1
    wait_for sh -c "! xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
      fail "unticking 置顶 left the window on top"
    # Dragging the background moves the window by the mouse's distance.
    before=$(xwininfo -id "$window" | awk '/Absolute upper-left/ {print $NF}' | paste -sd,)
    xdotool mousemove --window "$window" 250 20 mousedown 1
    sleep 0.3  # the window manager takes the move over before the mouse goes anywhere
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      xdotool mousemove_relative -- 4 3
      sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.3
    after=$(xwininfo -id "$window" | awk '/Absolute upper-left/ {print $NF}' | paste -sd,)
    IFS=, read -r bx by <<<"$before"
    IFS=, read -r ax ay <<<"$after"
    if [ $((ax - bx)) -ne 40 ] || [ $((ay - by)) -ne 30 ]; then
      fail "dragging the background by 40,30 moved the window from $before to $after"
    fi
    stop_probe
    orlinde_stays_up screenshot_x "$shots/orlinde.png"
    # Starts orlinde and clicks into its input box, as a person would.
    start_orlinde() {
      "$orlinde" >"$work/orlinde.out" 2>"$work/orlinde.err" &
      pid=$!
      pids+=("$pid")
      wait_for xdotool search --onlyvisible --pid "$pid" --name '^Orlinde$' >/dev/null ||
        fail "orlinde showed no window"
      sleep 0.5
      window=$(xdotool search --onlyvisible --pid "$pid" --name '^Orlinde$' | head -n 1)
      xdotool mousemove --window "$window" 200 100 click 1
      sleep 0.3
    }
    # The input box's text, copied from it as a person would.
    input_text() {
      echo -n "(nothing)" | xclip -selection clipboard
      xdotool key ctrl+a ctrl+c
      sleep 0.3
      xclip -o -selection clipboard
    }
    # Esc closes the window, and the program ends with status 0.
    start_orlinde
    xdotool type --delay 30 '6*7'
    xdotool key Escape
    timeout 10 tail --pid="$pid" -f /dev/null || fail "Esc did not close the window"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "orlinde ended with status $status: $(cat "$work/orlinde.err")"
    # What was typed comes back at the next start, and so does what was typed three seconds
    # before the program was killed outright.
    start_orlinde
    [ "$(input_text)" = "6*7" ] || fail "after Esc and a new start the input is '$(input_text)'"
    xdotool key End
    xdotool type --delay 30 '+1'
    sleep 3
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    start_orlinde
    [ "$(input_text)" = "6*7+1" ] ||
      fail "3 s after the last key and a kill -9, the input came back as '$(input_text)'"
    # Clicks on CE and on 科学计算 leave the keyboard in the input box: what is typed next,
    # Space included, lands there.
    xdotool key End
    xdotool mousemove --window "$window" 24 195 click 1
    sleep 0.3
    xdotool type --delay 30 '8'
    xdotool mousemove --window "$window" 300 18 click 1
    sleep 0.3
    xdotool key space
    xdotool type --delay 30 '9'
    [ "$(input_text)" = "8 9" ] ||
      fail "typing after clicks on CE and 科学计算 gave '$(input_text)' in the input"
    # SIGTERM, as a logout without a session manager sends, closes the window as its close
    # button does: the text typed just before is kept, and the program ends with status 0.
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "after SIGTERM orlinde ended with status $status"
    start_orlinde
    [ "$(input_text)" = "8 9" ] || fail "after SIGTERM the input came back as '$(input_text)'"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    finished=$scenario
    ;;

  X11Dark)
    # Adwaita's dark theme through GTK.
    start_xvfb 1024 768
    start_window_manager
    QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark probe_show
    expect_report platform xcb
    expect_report theme dark
    [[ "|$(report menu)|" == *"|&Undo|"* ]] || fail "menus not in English: $(report menu)"
    expect_survived_maximise
    screenshot_x "$shots/screen.png"
    read -r x y <<<"$(report position)"
    expect_centred framed "$x" "$y"
    measure "$shots/screen.png" "$x" "$y"
    stop_probe
    QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark orlinde_stays_up screenshot_x "$shots/orlinde.png"
    finished=$scenario
    ;;

  X11Scale1.5 | X11Scale2)
    # No window manager, so the window is exactly centred.
    factor=${scenario#X11Scale}
    start_xvfb 1280 1024
    QT_SCALE_FACTOR=$factor probe_show
    expect_report platform xcb
    expect_report ratio "$factor"
    # Without a window manager nobody maximises: the window stays as it is, and whole.
    expect_survived_maximise "stayed filled back"
    screenshot_x "$shots/screen.png"
    read -r x y <<<"$(report position)"
    expect_centred none "$x" "$y"
    measure "$shots/screen.png" "$x" "$y"
    stop_probe
    QT_SCALE_FACTOR=$factor orlinde_stays_up screenshot_x "$shots/orlinde.png"
    finished=$scenario
    ;;

  Wayland)
    # Wayland only: the window runs natively, cannot keep itself on top and says so.
    start_weston --width=1024 --height=768
    probe_show
    expect_report platform wayland
    expect_report on_top disabled
    [ -n "$(report on_top_tip)" ] || fail "the disabled 置顶 does not say why"
    expect_survived_maximise
    screenshot_weston "$shots/screen.png"
    read -r x y <<<"$(locate "$shots/screen.png")"
    measure "$shots/screen.png" "$x" "$y"
    stop_probe
    orlinde_stays_up screenshot_weston "$shots/orlinde.png"
    finished=$scenario
    ;;

  WaylandDarkScale2)
    start_weston --width=800 --height=600 --scale=2
    QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark probe_show
    expect_report platform wayland
    expect_report theme dark
    expect_report ratio 2
    expect_survived_maximise
    screenshot_weston "$shots/screen.png"
    read -r x y <<<"$(locate "$shots/screen.png")"
    measure "$shots/screen.png" "$x" "$y"
    stop_probe
    QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark orlinde_stays_up screenshot_weston \
      "$shots/orlinde.png"
    finished=$scenario
    ;;

  XWayland)
    # Wayland with XWayland beside it: the window goes through X11, unless the user says not.
    start_weston --width=1024 --height=768 --xwayland
    probe_show
    expect_report platform xcb
    expect_report on_top enabled
    expect_survived_maximise
    screenshot_weston "$shots/screen.png"
    # Where the compositor shows the window, which is what the user sees.
    read -r x y <<<"$(locate "$shots/screen.png")"
    expect_centred framed "$x" "$y"
    measure "$shots/screen.png" "$x" "$y"
    stop_probe
    QT_QPA_PLATFORM=wayland probe_show --hold 1
    expect_report platform wayland
    stop_probe
    orlinde_stays_up screenshot_weston "$shots/orlinde.png"
    finished=$scenario
    ;;

  *)
    fail "no such scenario"
    ;;
esac
# A command that fails inside an expansion can end the case without ending the script.
[ "${finished:-}" = "$scenario" ] || fail "the checks did not run to their end"
echo "$scenario: passed"
