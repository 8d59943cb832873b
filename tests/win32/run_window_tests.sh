#!/usr/bin/env bash
# Runs the Windows window's tests under Wine on a virtual display of their own:
#   - win32_window_test.exe, the window driven through its messages, at 96 DPI, and its places,
#     sizes and fonts, and how it grows, again at 144 and 192 DPI;
#   - window_test.sh, orlinde.exe driven as a person would, with xdotool and xclip.
# It starts Xvfb on a free display, and ends it and the Wine server when it ends. The Wine prefix
# is the build's own; the DPI it leaves set is 96.
#
# Usage: tests/win32/run_window_tests.sh BUILD_DIR [--screenshot FILE]
#   --screenshot FILE   also save a picture of the window with a few results in it (PNG)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "${1:?usage: $0 BUILD_DIR [--screenshot FILE]}" && pwd)
screenshot=
if [ "${2:-}" = --screenshot ]; then
  screenshot=$(realpath -m "${3:?--screenshot needs a file}")
fi

# shellcheck source=tests/win32/wine_display.sh
. "$here/wine_display.sh"
trap wine_display_stop EXIT
wine_display_start "$out"

status=0
for dpi in 144 192; do
  echo "-- the window's places, sizes and fonts, and how it grows, at $dpi DPI" >&2
  set_wine_dpi "$dpi"
  "$wine_run" "$out/tests/win32_window_test.exe" \
    --gtest_filter='*PlacesSizesCaptionsAndFonts*:*WindowGrows*' </dev/null || status=1
done
set_wine_dpi 96
echo "-- the window through its messages, at 96 DPI" >&2
"$wine_run" "$out/tests/win32_window_test.exe" </dev/null || status=1

echo "-- orlinde.exe driven with xdotool and xclip" >&2
"$here/window_test.sh" "$out" ${screenshot:+--screenshot "$screenshot"} || status=1
exit $status
