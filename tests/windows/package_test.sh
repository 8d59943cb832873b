#!/usr/bin/env bash
# Checks the Windows packages under Wine; scripts/build-windows.sh runs it after the core tests.
#   - the version resource of each program and of the installer, as Windows reads it;
#   - the zip: its entries, and its orlinde-cli.exe at work;
#   - the installer, silently, for all users, for the current user and into a folder given with
#     /D=: the files, the Start menu shortcuts, the entry of the installed apps in the registry, the installed
#     orlinde-cli.exe against the Linux build's on random lines, and the command that the
#     command prompt's shortcut runs;
#   - the uninstallers, silently, with both installations side by side: each removes its own and
#     leaves nothing behind;
#   - nothing of it reaches the home directory.
#
# Usage: tests/windows/package_test.sh BUILD-WINDOWS LINUX-BUILD
# WINEPREFIX (and a running wineserver) come from the caller.
set -euo pipefail
out=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
wine_run=$out/wine-run
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
publisher=$(sed -n 's/^set(ORLINDE_PUBLISHER "\(.*\)")$/\1/p' "$root/cmake/windows.cmake")
window=$(sed -n 's/^ORLINDE_BUILD_WIN32_GUI:BOOL=//p' "$out/CMakeCache.txt")
setup=$out/orlinde-$version-setup.exe
zip=$out/orlinde-$version-windows-x64.zip
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Orlinde'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "package_test: FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_eq() {
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# Windows paths in, Unix paths out; the output of Windows programs loses its CRs.
wine_out() { "$wine_run" "$@" | tr -d '\r'; }
unix_path() { wine_out winepath -u "$1"; }

# The files of an installation or of the zip, one a line, sorted.
expected_files() {
  {
    printf '%s\n' LICENSE.txt README.txt THIRD-PARTY.txt orlinde-cli.exe
    printf 'licences/%s\n' GPL-3.txt LGPL-2.1.txt duktape.txt gcc-runtime.txt mingw-w64.txt
    [ "$window" != ON ] || echo orlinde.exe
    [ "${1:-}" != installed ] || echo uninstall.exe
  } | LC_ALL=C sort
}
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# Whether a line of standard input ends with the text.
ends_with() {
  local line
  while IFS= read -r line; do
    [[ $line != *"$1" ]] || return 0
  done
  return 1
}

# The uninstall entry under HKLM or HKCU, as reg prints it; nothing when there is none (Wine's
# reg then prints its message on standard output).
reg_entry() {
  local entry
  entry=$("$wine_run" reg query "$1\\$key" 2>/dev/null) || return 0
  tr -d '\r' <<<"$entry"
}
# value NAME: one value of the entry on standard input.
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

# A shortcut holds its target, arguments and working folder as ANSI and UTF-16 strings.
link_strings() {
  strings -a "$1"
  strings -a -el "$1"
}

# Waits for an uninstaller, which copies itself away and returns at once, to have removed the
# folder, the Start menu folder and the registry entry.
wait_for_uninstall() {
  local dir=$1 menu=$2 hive=$3 i
  for i in $(seq 1 150); do
    if [ ! -e "$dir" ] && [ ! -e "$menu" ] && [ -z "$(reg_entry "$hive")" ]; then
      return 0
    fi
    sleep 0.2
  done
  fail "the uninstaller of $dir left something behind after 30 s"
}

echo "== version resources" >&2
programs=("$out/orlinde-cli.exe" "$setup")
[ "$window" != ON ] || programs+=("$out/orlinde.exe")
info=$(wine_out "$out/orlinde-version-info.exe" "${programs[@]}")
for program in "${programs[@]}"; do
  name=$(basename "$program")
  resource() { sed -n "s/^$name: $1=//p" <<<"$info"; }
  expect_eq "$name FILEVERSION" "$version.0" "$(resource FILEVERSION)"
  expect_eq "$name ProductVersion" "$version" "$(resource ProductVersion)"
  expect_eq "$name CompanyName" "$publisher" "$(resource CompanyName)"
  expect_eq "$name ProductName" Orlinde "$(resource ProductName)"
  expect_eq "$name OriginalFilename" "$name" "$(resource OriginalFilename)"
done

echo "== the zip" >&2
expect_eq "the zip's entries" "$(expected_files | sed "s|^|orlinde-$version/|")" \
  "$(unzip -Z1 "$zip" | LC_ALL=C sort)"
unzip -q "$zip" -d "$work/zip"
expect_eq "the zip's orlinde-cli.exe" "（1+2）*3=9" \
  "$(wine_out "$work/zip/orlinde-$version/orlinde-cli.exe" --scientific '（1+2）*3')"

"$linux/orlinde-random-lines" 2000 >"$work/lines"
"$linux/orlinde-cli" <"$work/lines" >"$work/linux-basic"
"$linux/orlinde-cli" --scientific <"$work/lines" >"$work/linux-scientific"

folders=$(wine_out cmd /c 'echo %ProgramFiles%& echo %ProgramData%& echo %APPDATA%& echo %LOCALAPPDATA%')
program_files=$(sed -n 1p <<<"$folders")
menu_all=$(sed -n 2p <<<"$folders")'\Microsoft\Windows\Start Menu\Programs\Orlinde'
menu_user=$(sed -n 3p <<<"$folders")'\Microsoft\Windows\Start Menu\Programs\Orlinde'
local_programs=$(sed -n 4p <<<"$folders")'\Programs'

all_dir="$program_files\\Orlinde"
user_dir="$local_programs\\Orlinde"

# The prefix lives as long as the build folder: what an interrupted run left behind goes first.
own_parent='C:\Orlinde test'  # a folder of one's own, for /D=
for leftover in "$all_dir" "$user_dir" "$own_parent" "$menu_all" "$menu_user"; do
  rm -rf "$(unix_path "$leftover")"
done
for hive in HKLM HKCU; do
  [ -z "$(reg_entry $hive)" ] || "$wine_run" reg delete "$hive\\$key" /f >/dev/null
done

# check_installation MODE HIVE WINDOWS-FOLDER WINDOWS-MENU
check_installation() {
  local mode=$1 hive=$2 dir=$3 menu=$4
  local unix_dir unix_menu
  unix_dir=$(unix_path "$dir")
  unix_menu=$(unix_path "$menu")
  expect_eq "$mode: installed files" "$(expected_files installed)" "$(files_in "$unix_dir")"

  local links=("Orlinde command prompt.lnk" "Read me.lnk")
  [ "$window" != ON ] || links+=("Orlinde.lnk")
  expect_eq "$mode: Start menu" "$(printf '%s\n' "${links[@]}" | LC_ALL=C sort)" \
    "$(files_in "$unix_menu")"
  local prompt
  prompt=$(link_strings "$unix_menu/Orlinde command prompt.lnk")
  ends_with "$dir" <<<"$prompt" || fail "$mode: the command prompt does not start in $dir"
  local arguments
  arguments=$(grep -o '/k .*' <<<"$prompt" || true)
  expect_eq "$mode: the command prompt's arguments" "/k \"\"$dir\\orlinde-cli.exe\" --help\"" \
    "$arguments"
  # The same command, run and ended by cmd.exe, shows the usage.
  printf '@cmd.exe /c %s\r\n' "${arguments#/k }" >"$work/prompt.bat"
  expect_eq "$mode: the command prompt's command" "Usage: orlinde-cli" \
    "$(wine_out cmd /c "Z:${work//\//\\}\\prompt.bat" | head -n 1 | cut -c 1-18)"
  grep -qF "$dir\\README.txt" <<<"$(link_strings "$unix_menu/Read me.lnk")" ||
    fail "$mode: the read-me shortcut does not point at $dir\\README.txt"
  if [ "$window" = ON ]; then
    grep -qF "$dir\\orlinde.exe" <<<"$(link_strings "$unix_menu/Orlinde.lnk")" ||
      fail "$mode: the Orlinde shortcut does not point at $dir\\orlinde.exe"
  fi

  local icon=uninstall.exe entry
  [ "$window" != ON ] || icon=orlinde.exe
  entry=$(reg_entry "$hive")
  expect_eq "$mode: DisplayName" Orlinde "$(value DisplayName <<<"$entry")"
  expect_eq "$mode: DisplayVersion" "$version" "$(value DisplayVersion <<<"$entry")"
  expect_eq "$mode: Publisher" "$publisher" "$(value Publisher <<<"$entry")"
  expect_eq "$mode: DisplayIcon" "$dir\\$icon,0" "$(value DisplayIcon <<<"$entry")"
  expect_eq "$mode: InstallLocation" "$dir" "$(value InstallLocation <<<"$entry")"
  expect_eq "$mode: UninstallString" "\"$dir\\uninstall.exe\" /$mode" \
    "$(value UninstallString <<<"$entry")"
  expect_eq "$mode: QuietUninstallString" "\"$dir\\uninstall.exe\" /$mode /S" \
    "$(value QuietUninstallString <<<"$entry")"
  expect_eq "$mode: NoModify" 0x1 "$(value NoModify <<<"$entry")"
  expect_eq "$mode: NoRepair" 0x1 "$(value NoRepair <<<"$entry")"
  # In KiB: the files are about a megabyte, the window's included.
  local size
  size=$(($(value EstimatedSize <<<"$entry")))
  [ "$size" -gt 500 ] && [ "$size" -lt 20000 ] || fail "$mode: EstimatedSize is $size KiB"

  "$wine_run" "$unix_dir/orlinde-cli.exe" <"$work/lines" >"$work/windows-basic"
  "$wine_run" "$unix_dir/orlinde-cli.exe" --scientific <"$work/lines" >"$work/windows-scientific"
  cmp -s "$work/linux-basic" "$work/windows-basic" ||
    fail "$mode: the installed orlinde-cli.exe differs from the Linux build in basic mode"
  cmp -s "$work/linux-scientific" "$work/windows-scientific" ||
    fail "$mode: the installed orlinde-cli.exe differs from the Linux build in scientific mode"
}

echo "== installing for all users" >&2
"$wine_run" "$setup" /S /AllUsers || fail "the installer for all users failed with status $?"
check_installation AllUsers HKLM "$all_dir" "$menu_all"

echo "== installing for the current user beside it" >&2
"$wine_run" "$setup" /S /CurrentUser || fail "the installer for the current user failed: $?"
check_installation CurrentUser HKCU "$user_dir" "$menu_user"

# The shortcuts stay inside the prefix: Wine's menu builder, which would copy them into the home
# directory, is off (build-windows/wine-run).
home_menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications/wine/Programs/Orlinde"
[ ! -e "$home_menu" ] || fail "Wine copied the Start menu shortcuts into $home_menu"

echo "== uninstalling the current user's, with no mode given" >&2
"$wine_run" "$(unix_path "$user_dir")/uninstall.exe" /S
wait_for_uninstall "$(unix_path "$user_dir")" "$(unix_path "$menu_user")" HKCU
expect_eq "the installation for all users, after the current user's went" \
  "$(expected_files installed)" "$(files_in "$(unix_path "$all_dir")")"
expect_eq "its registry entry" "$all_dir" "$(reg_entry HKLM | value InstallLocation)"

# Runs the entry's QuietUninstallString, as Windows would, and waits for it.
quiet_uninstall() {
  local hive=$1 dir=$2 menu=$3 quiet uninstaller switches
  quiet=$(reg_entry "$hive" | value QuietUninstallString)
  uninstaller=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
  read -r -a switches <<<"$(sed 's/^"[^"]*" *//' <<<"$quiet")"
  "$wine_run" "$(unix_path "$uninstaller")" "${switches[@]}"
  wait_for_uninstall "$(unix_path "$dir")" "$(unix_path "$menu")" "$hive"
}

echo "== uninstalling for all users, as the registry says" >&2
quiet_uninstall HKLM "$all_dir" "$menu_all"
[ ! -e "$(unix_path "$local_programs")/Orlinde" ] || fail "the current user's folder came back"

echo "== installing into a folder of one's own (/D=), and uninstalling" >&2
own_dir="$own_parent\\Calculator"
# /D= takes the rest of the command line as it is, spaces and all, so the line is typed into a
# batch file rather than quoted by Wine.
printf '@"Z:%s" /S /D=%s\r\n' "${setup//\//\\}" "$own_dir" >"$work/own.bat"
"$wine_run" cmd /c "Z:${work//\//\\}\\own.bat" || fail "the installer into $own_dir failed: $?"
check_installation AllUsers HKLM "$own_dir" "$menu_all"
quiet_uninstall HKLM "$own_dir" "$menu_all"
rm -rf "$(unix_path "$own_parent")"

if [ "$failures" -ne 0 ]; then
  echo "package_test: $failures check(s) failed" >&2
  exit 1
fi
echo "package_test: all checks passed" >&2
