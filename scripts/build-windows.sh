#!/usr/bin/env bash
# From a fresh Debian 12 machine: installs what is missing, cross-builds Orlinde for 64-bit
# Windows with mingw-w64 into build-windows/ (the same CMake lists, with
# cmake/toolchain-mingw-w64-x86_64.cmake), packages it, and checks the result under Wine:
#   - every program links its runtime statically: it imports system DLLs only;
#   - the core tests, each test program run once with all its cases;
#   - the window's tests, on a virtual display (Xvfb) of their own;
#   - the codec and the math functions give byte for byte what the Linux build's give;
#   - random lines in basic and scientific mode, with and without a decimals box, give the same
#     result text through both command lines (scripts/compare-builds.sh);
#   - the installer and the zip (tests/windows/package_test.sh): version resources, a silent
#     install for all users and for the current user, the installed orlinde-cli.exe against the
#     Linux build's, and silent uninstalls that leave nothing behind.
# It leaves in build-windows/ orlinde.exe, orlinde-cli.exe,
# orlinde-VERSION-setup.exe and orlinde-VERSION-windows-x64.zip.
# Wine runs in build-windows/wine-prefix, never in the home directory, and its server is ended
# when the script ends. The Linux build in build/ is made (or brought up to date) for the
# comparisons.
#
# Usage: scripts/build-windows.sh [--build-only]
#   --build-only   cross-build and package (and check the imports), but run nothing under Wine
# ORLINDE_WINDOWS_LINES sets the number of random lines (default 100000).
# ORLINDE_WINDOWS_BUILD_DIR and ORLINDE_LINUX_BUILD_DIR choose other folders for the Windows build
# and for the Linux build it is compared with (default build-windows/ and build/).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${ORLINDE_WINDOWS_BUILD_DIR:-$root/build-windows}")
linux=$(realpath -m "${ORLINDE_LINUX_BUILD_DIR:-$root/build}")
lines=${ORLINDE_WINDOWS_LINES:-100000}
run_tests=1
case "${1:-}" in
  "") ;;
  --build-only) run_tests=0 ;;
  *) echo "usage: $0 [--build-only]" >&2; exit 2 ;;
esac

step_start=0
step() {
  step_start=$(date +%s)
  echo "== windows: $*" >&2
}
step_done() {
  echo "   ($(($(date +%s) - step_start)) s)" >&2
}

step "installing what is missing"
./scripts/install-deps.sh --windows
step_done

step "cross-building into build-windows/"
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" --parallel 2
step_done

step "checking that the programs import system DLLs only"
# The DLLs every Windows installation has; anything else (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll, libquadmath-0.dll) would have to ship beside the program.
system_dlls='^(kernel32|msvcrt|user32|gdi32|shell32|advapi32|ole32|oleaut32|comctl32|comdlg32|uxtheme|imm32|msimg32|ws2_32|bcrypt|version|api-ms-win-.*)\.dll$'
status=0
for exe in "$out"/*.exe "$out"/tests/*.exe; do
  while read -r dll; do
    if ! [[ ${dll,,} =~ $system_dlls ]]; then
      echo "build-windows: $(basename "$exe") imports $dll, which is not a system DLL" >&2
      status=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done
[ $status -eq 0 ] || exit 1
step_done

# --- Packaging -------------------------------------------------------------------------------
# The installer (orlinde-VERSION-setup.exe, NSIS) and the portable zip
# (orlinde-VERSION-windows-x64.zip), from the programs built above: orlinde-cli.exe, and the
# window orlinde.exe whenever the build makes it (ORLINDE_BUILD_WIN32_GUI, on unless turned off). They are checked under Wine at the end (tests/windows/package_test.sh).
step "packaging the installer and the zip"
cmake --build "$out" --target windows-packages
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
for file in "orlinde-$version-setup.exe" "orlinde-$version-windows-x64.zip"; do
  echo "   $file: $(stat -c %s "$out/$file") bytes" >&2
done
step_done
# ---------------------------------------------------------------------------------------------

[ $run_tests -eq 1 ] || exit 0

export WINEPREFIX=$out/wine-prefix
export WINEDEBUG=-all
# Neither Mono nor Gecko, and no winemenubuilder, which writes into the home directory.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine_run=$out/wine-run
# The server and the services that the prefix starts must not be children of a test: they would
# keep the test's output open, and ctest would wait for them. So they start here, once, and the
# server stays until the script ends it.
cleanup() { wineserver -k >/dev/null 2>&1 || true; }
trap cleanup EXIT

step "starting Wine (the first start creates the prefix)"
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
"$wine_run" wineboot --init >/dev/null 2>&1 </dev/null
step_done

step "running the core tests under Wine"
(cd "$out" && ctest --output-on-failure --parallel 2)
step_done

# --- The window under Wine on Xvfb -----------------------------------------------------------
# The window's tests need a display: tests/win32/run_window_tests.sh starts one of its own, runs
# them (through the window's messages, at 96, 144 and 192 DPI, and the program driven with
# xdotool and xclip), and ends the display and the Wine server; the server and the prefix's
# services start again here, as above, for what follows.
step "testing the window under Wine on Xvfb"
if [ ! -f "$out/orlinde.exe" ]; then
  echo "build-windows: orlinde.exe was not built; is ORLINDE_BUILD_WIN32_GUI off in" \
    "build-windows/CMakeCache.txt?" >&2
  exit 1
fi
tests/win32/run_window_tests.sh "$out"
wineserver -p >/dev/null 2>&1 </dev/null
"$wine_run" wineboot --init >/dev/null 2>&1 </dev/null
step_done

step "building what the comparisons need in build/ (Linux)"
# The comparison tools are built with the tests, which a folder that scripts/run.sh configured
# leaves out.
if ! grep -qsx 'ORLINDE_BUILD_TESTS:BOOL=ON' "$linux/CMakeCache.txt"; then
  cmake -S . -B "$linux" -DORLINDE_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$linux" --parallel 2 --target orlinde-cli orlinde-platform-dump orlinde-random-lines
step_done

# shellcheck source=scripts/compare-builds.sh
. "$root/scripts/compare-builds.sh"
compare_reference=$linux
compare_other=$out
compare_name=Windows
compare_run=("$wine_run")
compare_suffix=.exe
compare_work=$out/compare
compare_lines=$lines
step "comparing the Linux and the Windows build"
compare_builds
step_done

# --- Packaging: checks ------------------------------------------------------------------------
step "installing, checking and uninstalling the packages under Wine"
tests/windows/package_test.sh "$out" "$linux"
step_done
