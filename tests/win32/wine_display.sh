# shellcheck shell=bash
# Sourced by the scripts that run the Windows window under Wine (tests/win32/run_window_tests.sh,
# bench/win32/keystroke.sh): a virtual display of their own and the build's Wine prefix set up for
# windows with no window manager. wine_display_start BUILD_DIR exports DISPLAY, WINEPREFIX and
# the rest; wine_display_stop ends the Wine server and the display (call it from an EXIT trap).
# set_wine_dpi DPI makes the programs started afterwards run at that DPI.

wine_display_xvfb=
wine_display_dir=

wine_display_start() {
  local out=$1
  export WINEPREFIX=$out/wine-prefix
  export WINEDEBUG="${WINEDEBUG:--all}"
  # Neither Mono nor Gecko, and no menu builder, which would write into the home directory.
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
  wine_run=$out/wine-run
  wine_display_dir=$(mktemp -d)

  # A server started without a display (by the tests before) would serve the windows without one.
  wineserver -k >/dev/null 2>&1 || true

  # Xvfb picks a free display itself and writes its number.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$wine_display_dir/display" \
    >"$wine_display_dir/xvfb.log" 2>&1 &
  wine_display_xvfb=$!
  local _
  for _ in $(seq 100); do
    [ -s "$wine_display_dir/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$wine_display_dir/display" ]; then
    echo "wine_display: Xvfb did not start:" >&2
    cat "$wine_display_dir/xvfb.log" >&2
    return 1
  fi
  DISPLAY=:$(head -n 1 "$wine_display_dir/display")
  export DISPLAY

  # No window manager is there, so Wine manages its windows itself (a closed window would
  # otherwise wait two seconds for one); the caption buttons need Wine's Marlett font, which
  # Debian's fonts-wine puts where this Wine does not look.
  mkdir -p "$WINEPREFIX"
  wineserver -p >/dev/null 2>&1 </dev/null
  "$wine_run" wineboot --init >/dev/null 2>&1 </dev/null
  "$wine_run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >/dev/null 2>&1
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp -u /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  set_wine_dpi 96
}

set_wine_dpi() {
  "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1
  # Each program reads the DPI when it starts; the server is started anew to be sure of it.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 </dev/null
}

wine_display_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$wine_display_xvfb" ]; then
    kill "$wine_display_xvfb" 2>/dev/null || true
    wait "$wine_display_xvfb" 2>/dev/null || true
    wine_display_xvfb=
  fi
  if [ -n "$wine_display_dir" ]; then rm -rf "$wine_display_dir"; fi
  wine_display_dir=
}
