#!/usr/bin/env bash
# orlinde.exe under Wine, driven as a person would: xdotool moves the mouse, clicks and types,
# xclip reads and fills the clipboard that Wine shares with the X display. The controls are found
# where the window's layout puts them, from the client area's corner on the screen. Needs DISPLAY
# and a Wine prefix set up by run_window_tests.sh, at 96 DPI, with no window manager.
#
# Usage: tests/win32/window_test.sh BUILD_DIR [--screenshot FILE]
set -euo pipefail
out=$(cd "$1" && pwd)
screenshot=
if [ "${2:-}" = --screenshot ]; then screenshot=$3; fi
wine_run=$out/wine-run

failures=0
checks=0
fail() {
  echo "window_test: FAILED: $*" >&2
  failures=$((failures + 1))
}
check_equal() {  # what, expected, actual
  checks=$((checks + 1))
  if [ "$2" != "$3" ]; then
    fail "$1"
    printf '  expected: %q\n  actual:   %q\n' "$2" "$3" >&2
  fi
}

# Where each control is, in the client area at 96 DPI: left, top, width, height. The three in the
# panel at (248, 177) are given in the client area too.
declare -A place=(
  [按钮3]="8 183 32 24" [选择框2]="272 10 72 16" [选择框1]="360 10 56 16"
  [按钮1]="127 183 140 24" [超级链接框1]="182 9 44 15" [编辑框3]="343 183 73 24"
  [标签1]="290 186 48 16" [图片框1]="272 186 16 16" [按钮2]="44 183 80 24"
  [标签2]="16 7 216 24" [编辑框2]="1 216 420 120" [编辑框1]="1 32 420 144"
  [状态栏1]="4 338 414 20"
)
# The client area at the start.
client_width=422
client_height=358
client_x=0
client_y=0
window=

# The window and the corner of its client area: with no window manager Wine draws the frame
# itself, as wide on the left as on the right and at the bottom.
find_window() {
  # shellcheck disable=SC2034  # what getwindowgeometry sets, used or not
  local X Y WIDTH HEIGHT SCREEN WINDOW
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orlinde$' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local frame=$(((WIDTH - client_width) / 2))
  client_x=$((X + frame))
  client_y=$((Y + HEIGHT - client_height - frame))
  window_x=$X window_y=$Y window_width=$WIDTH window_height=$HEIGHT
}

# How far a control has moved from its place, and how much it has grown, while the window is
# larger than at the start: left, top, width, height.
declare -A moved=()

# The screen point at the middle of a control, or at an offset from its top-left corner.
point() {
  read -r left top width height <<<"${place[$1]}"
  read -r dx dy dw dh <<<"${moved[$1]:-0 0 0 0}"
  left=$((left + dx)) top=$((top + dy)) width=$((width + dw)) height=$((height + dh))
  if [ $# -ge 3 ]; then
    echo "$((client_x + left + $2)) $((client_y + top + $3))"
  else
    echo "$((client_x + left + width / 2)) $((client_y + top + height / 2))"
  fi
}
click() {
  # shellcheck disable=SC2046
  xdotool mousemove $(point "$@") click 1
  sleep 0.3
}
keys() {
  xdotool key --clearmodifiers "$@"
  sleep 0.2
}
# Types lines into the control with the focus, Enter between them (xdotool drops line breaks).
type_lines() {
  local first=1
  for line in "$@"; do
    [ $first -eq 1 ] || xdotool key Return
    first=0
    xdotool type --delay 20 -- "$line"
  done
  sleep 0.3
}

# What the clipboard holds as text (Wine hands it over with "\n" line ends), waiting a moment for
# a change to arrive.
clipboard() {
  xclip -o -selection clipboard 2>/dev/null || true
}
set_clipboard() {
  # xclip stays behind to serve the selection: it must not hold a caller's output open.
  printf '%s' "$1" | xclip -i -selection clipboard >/dev/null 2>&1
  sleep 0.3
}
# The results box as 按钮2 copies it.
results() {
  set_clipboard "(nothing copied)"
  click 按钮2
  clipboard
}
# The input box, selected with Ctrl+A and copied with Ctrl+C.
input_text() {
  set_clipboard "(nothing copied)"
  click 编辑框1
  keys ctrl+a ctrl+c
  clipboard
}
nl=$'\n'

# The program keeps its text in %LOCALAPPDATA%\Orlinde, which Wine sets from the prefix's
# registry whatever the environment says: cmd starts it with a fresh folder of the prefix's own,
# and waits for it, so that its end is the program's.
state_dir=$(mktemp -d "$WINEPREFIX/drive_c/windows/temp/orlinde-state.XXXXXX")
trap 'rm -rf "$state_dir"' EXIT
windows_path() { "$wine_run" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
state_dir_windows=$(windows_path "$state_dir")
program_windows=$(windows_path "$out/orlinde.exe")
start_program() {
  "$wine_run" cmd /c "set LOCALAPPDATA=$state_dir_windows&& $program_windows" \
    >/dev/null 2>&1 </dev/null &
  program=$!
  find_window
}
# Presses Esc in the input and waits for the program to end.
close_with_escape() {
  click 编辑框1
  keys Escape
  for _ in $(seq 50); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
  done
  checks=$((checks + 1))
  if kill -0 "$program" 2>/dev/null; then
    fail "Esc did not close the window"
    kill "$program" 2>/dev/null || true
  else
    wait "$program" || fail "orlinde.exe ended with status $?"
  fi
}

start=$(date +%s)
start_program
check_equal "a fresh state folder: the input starts empty" "(nothing copied)" "$(results)"

echo "   centred, the size of its layout" >&2
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
check_equal "window centred horizontally" $(((screen_width - window_width) / 2)) "$window_x"
check_equal "window centred vertically" $(((screen_height - window_height) / 2)) "$window_y"
check_equal "outer width" 430 "$window_width"

echo "   typed lines and 按钮2" >&2
click 编辑框1
type_lines "1+1" "2*(3+.5)" "1/3"
check_equal "results of typed lines" "1+1=2${nl}2*(3+0.5)=7${nl}1/3=0.3333333333333" "$(results)"

echo "   the status line's menu, over every line and over a selection" >&2
# Right-clicks the status line (or the screen point $2 $3) and chooses the menu's item at place $1
# (1 to 3) with the keys.
status_menu() {
  set_clipboard "(nothing copied)"
  if [ $# -ge 3 ]; then
    xdotool mousemove "$2" "$3" click 3
  else
    # shellcheck disable=SC2046
    xdotool mousemove $(point 状态栏1) click 3
  fi
  sleep 0.3
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
  clipboard
}
check_equal "复制求和 copies the sum" "9.333333333333" "$(status_menu 1)"
check_equal "复制平均值 copies the average" "3.111111111111" "$(status_menu 2)"
check_equal "复制全部数值 copies the values" "2${nl}7${nl}0.3333333333333" "$(status_menu 3)"
click 编辑框1
keys ctrl+Home Down shift+Down shift+End
check_equal "the sum of the two lines selected" "7.333333333333" "$(status_menu 1)"
click 编辑框1
keys ctrl+End

echo "   the boxes' menu: the system's edit commands, on the selection as it was" >&2
# Right-clicks below the input's lines and chooses an item by its key: "a" Select All, "c" Copy.
box_menu() {
  # shellcheck disable=SC2046
  xdotool mousemove $(point 编辑框1 200 120) click 3
  sleep 0.5
  keys "$1"
}
set_clipboard "(nothing copied)"
box_menu a
keys ctrl+c
check_equal "Select All of the input's menu" "1+1${nl}2*(3+.5)${nl}1/3" "$(clipboard)"
set_clipboard "(nothing copied)"
box_menu c
check_equal "Copy of the selection the right button left" "1+1${nl}2*(3+.5)${nl}1/3" \
  "$(clipboard)"
click 编辑框1
keys ctrl+End

echo "   the decimals box" >&2
click 编辑框3
xdotool type --delay 20 "a.2x"
sleep 0.3
set_clipboard ""
keys ctrl+a ctrl+c
check_equal "decimals box refuses letters and points" "2" "$(clipboard)"
check_equal "results with two decimals" "1+1=2.00${nl}2*(3+0.5)=7.00${nl}1/3=0.33" "$(results)"
click 编辑框3
keys Return
check_equal "Enter in the decimals box clicks nothing" "1+1=2.00${nl}2*(3+0.5)=7.00${nl}1/3=0.33" \
  "$(results)"

echo "   scientific mode, and Chinese text through the clipboard both ways" >&2
click 选择框2
click 编辑框1
keys ctrl+End Return
type_lines "sqrt(4)+50%"
set_clipboard "${nl}（1+2）×3"
keys ctrl+v
check_equal "scientific results" \
  "1+1=2.00${nl}2*(3+.5)=7.00${nl}1/3=0.33${nl}sqrt(4)+0.5=2.50${nl}（1+2）*3=9.00" "$(results)"
checks=$((checks + 1))
xclip -o -selection clipboard -t TARGETS | grep -qx UTF8_STRING ||
  fail "the copied results are not offered as Unicode text (UTF8_STRING)"

if [ -n "$screenshot" ]; then
  # Two lines selected, whose figures the status line shows, and the caret on the fourth line,
  # whose result is marked.
  keys ctrl+Home Down shift+Down shift+Down
  sleep 0.3
  import -window root -crop "${window_width}x${window_height}+${window_x}+${window_y}" +repage \
    "$screenshot"
  echo "   screenshot: $screenshot" >&2
  keys ctrl+Home
fi

echo "   关于, CE and undo" >&2
before=$(input_text)
click 超级链接框1
about=$(input_text)
checks=$((checks + 1))
case "$about" in
  " Orlinde v1.6（160507）${nl}"*"反三角函数：asin(2) + atan(2)+ acos(2)${nl}${before}") ;;
  *) fail "关于 did not put the about text in front of the input"; printf '%q\n' "$about" >&2 ;;
esac
check_equal "about text's lines in the results" 16 "$(results | wc -l)"
click 按钮3
check_equal "CE empties the input" "(nothing copied)" "$(results)"
# The clicks on CE and 复制结果 left the focus in the input, where Ctrl+Z goes.
keys ctrl+z
check_equal "Ctrl+Z after CE brings the input back" "$about" "$(input_text)"
check_equal "and the results follow" 16 "$(results | wc -l)"
click 编辑框1
keys ctrl+z
check_equal "Ctrl+Z again finds nothing older than CE to undo" "$about" "$(input_text)"
keys ctrl+shift+z
check_equal "Ctrl+Shift+Z does CE again" "(nothing copied)" "$(results)"
click 按钮3

echo "   moving by the background, not by a button" >&2
# shellcheck disable=SC2046
xdotool mousemove $(point 标签2 4 12) mousedown 1 mousemove_relative -- 30 20
sleep 0.2
xdotool mousemove_relative -- 30 20 mouseup 1
sleep 0.5
old_x=$client_x old_y=$client_y
find_window
check_equal "a drag on the heading moves the window" "$((old_x + 60)) $((old_y + 40))" \
  "$client_x $client_y"
old_x=$client_x old_y=$client_y
# shellcheck disable=SC2046
xdotool mousemove $(point 按钮1) mousedown 1 mousemove_relative -- 40 30 mouseup 1
sleep 0.5
find_window
check_equal "a drag on a button moves nothing" "$old_x $old_y" "$client_x $client_y"

echo "   a window that grows, and not below its starting size" >&2
start_width=$window_width start_height=$window_height
# Drags the frame's bottom-right corner by $1 x $2 pixels, in two moves.
drag_corner() {
  xdotool mousemove $((window_x + window_width - 2)) $((window_y + window_height - 2)) mousedown 1
  sleep 0.2
  xdotool mousemove_relative -- $(($1 / 2)) $(($2 / 2))
  sleep 0.2
  xdotool mousemove_relative -- $(($1 - $1 / 2)) $(($2 - $2 / 2)) mouseup 1
  sleep 0.5
}
# 100 pixels wider and 110 taller: the input takes 60 of the height, the results 50; the
# buttons and the panel move down with the input's bottom, the status line to the new bottom.
drag_corner 100 110
client_width=$((422 + 100)) client_height=$((358 + 110))
find_window
check_equal "a drag on the frame's corner makes the window larger" \
  "$((start_width + 100)) $((start_height + 110))" "$window_width $window_height"
moved=([编辑框1]="0 0 100 60" [编辑框2]="0 60 100 50" [状态栏1]="0 110 100 0"
  [按钮1]="0 60 0 0" [按钮2]="0 60 0 0" [按钮3]="0 60 0 0" [编辑框3]="100 60 0 0")
# The input's new bottom, below its starting one.
# shellcheck disable=SC2046
xdotool mousemove $(point 编辑框1 200 190) click 1
sleep 0.3
type_lines "6*7"
check_equal "the input reaches down into its new height, the copy button moved down" \
  "6*7=42.00" "$(results)"
check_equal "the status line lies at the new bottom" "42.00" "$(status_menu 1)"
drag_corner -200 -200
client_width=422 client_height=358
find_window
check_equal "the window is no smaller than at the start" "$start_width $start_height" \
  "$window_width $window_height"
moved=()
check_equal "and everything is back in its place" "6*7=42.00" "$(results)"
# Maximised from the system menu (Alt+Space, Maximize), the window fills the screen and the status
# line lies along the screen's bottom; restored, it is as large as before.
click 编辑框1
keys alt+space x
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/max_/')"
# shellcheck disable=SC2154  # set by the eval
frame_width=$(((start_width - 422) / 2))
check_equal "maximised, the client area spans the screen's width" "0 $screen_width" \
  "$((max_X + frame_width)) $((max_WIDTH - 2 * frame_width))"
check_equal "maximised, the status line is at the screen's bottom" "42.00" \
  "$(status_menu 1 40 $((screen_height - 10)))"
keys alt+space r
sleep 0.5
find_window
check_equal "restored from maximised" "$start_width $start_height" "$window_width $window_height"
click 按钮3

echo "   the results follow the input's current line" >&2
click 编辑框1
set_clipboard "$(for i in $(seq 0 39); do echo "$i*2"; done)"
keys ctrl+v ctrl+Home
# The line at the top of the results, as a click on their first row and Shift+End copy it: its
# number.
top_result() {
  set_clipboard ""
  # shellcheck disable=SC2046
  xdotool mousemove $(point 编辑框2 30 6) click 1
  sleep 0.2
  keys Home shift+End ctrl+c
  clipboard | sed 's/[*].*//'
}
check_equal "at the input's first line, the results show their first" 0 "$(top_result)"
# shellcheck disable=SC2046
xdotool mousemove $(point 编辑框1 30 6) click 1
for _ in $(seq 25); do xdotool key Down; done
sleep 0.3
top=$(top_result)
checks=$((checks + 1))
# Six rows of results fit the box; the 26th line's result must be among them.
if ! [ "$top" -le 25 ] 2>/dev/null || [ "$top" -lt 20 ]; then
  fail "the results did not follow the input to its 26th line (top line: $top)"
fi
click 按钮3

echo "   clicks on buttons and check boxes leave the focus in the box" >&2
click 编辑框1
type_lines "1"
click 选择框2
xdotool type --delay 20 " +2"
sleep 0.3
check_equal "after a click on 科学计算, Space and keys go to the input" "3.00" "$(status_menu 1)"
click 选择框2
click 按钮3

echo "   Tab, Shift+Tab and Esc" >&2
click 编辑框1
type_lines "7*6"
keys Tab space
check_equal "Tab from the input reaches CE, which Space clicks" "(nothing copied)" "$(results)"
# A click on 复制结果 leaves the focus on CE; Shift+Tab goes back to the input.
keys shift+Tab
type_lines "5"
check_equal "Shift+Tab goes back to the input" "5=5.00" "$(results)"
close_with_escape

echo "   the text, mode and decimals come back at the next start" >&2
start_program
check_equal "the kept text calculated under the kept mode and decimals" "5=5.00" "$(results)"
close_with_escape

echo "   $checks checks, $failures failed, $(($(date +%s) - start)) s" >&2
[ $failures -eq 0 ]
