#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and inspects it with dpkg-deb:
# its name, its control fields (the dependencies computed from the binaries above all), its
# file list, owners and modes, and that the binaries it ships are stripped, hardened and run;
# then lintian judges the whole package. Nothing is installed on the machine.
#
# Usage: package_test.sh BUILD_DIR VERSION APP_ID GUI(ON|OFF) [HARDENING(all|nofortify|none)]
# HARDENING is what the build promises (ORLINDE_HARDENING, and fortified calls only in the
# optimised build types without sanitizers); all by default.
set -uo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

build=$1 version=$2 app_id=$3 gui=$4 hardening=${5:-all}
need cpack dpkg dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file readelf hardening-check lintian

work=$(mktemp -d "${TMPDIR:-/tmp}/orlinde-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

umask 0002
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
  finish
fi

arch=$(dpkg --print-architecture)
deb=$work/out/orlinde_${version}_${arch}.deb
built=$(cd "$work/out" && ls -- *.deb 2>/dev/null)
expect_eq "packages built" "$(basename "$deb")" "$built"
[ -f "$deb" ] || finish

# --- Control fields -------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
expect_eq Package orlinde "$(field Package)"
expect_eq Version "$version" "$(field Version)"
expect_eq Architecture "$arch" "$(field Architecture)"
maintainer=$(field Maintainer)
pattern='^[^<]*[^< ] <[^@ ]+@[^> ]+>$'
[[ $maintainer =~ $pattern ]] ||
  fail "Maintainer is not «name <address>»: [$maintainer]"
[ -n "$(field Description)" ] || fail "the package has no description"

# Depends as computed by dpkg-shlibdeps: the libraries the binaries link, each versioned.
depends=$(field Depends)
# The engine is compiled in; its math functions come from libquadmath.
needed=(libc6 'libstdc\+\+6' libquadmath0)
# The window draws its pictures from SVG, with Qt's SVG library.
if [ "$gui" = ON ]; then needed+=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6); fi
for package in "${needed[@]}"; do
  pattern="(^|, )$package \\(>= [^)]+\\)(,|$)"
  [[ $depends =~ $pattern ]] ||
    fail "Depends lacks a versioned $package: [$depends]"
done
[[ $depends == *'${'* ]] && fail "Depends holds an unexpanded variable: [$depends]"
# The window's captions need a Chinese font, and Qt's own texts come translated.
if [ "$gui" = ON ]; then
  expect_eq Recommends "fonts-noto-cjk | fonts-wqy-microhei, qt6-translations-l10n" \
    "$(field Recommends)"
fi
[[ $(field Homepage) == https://*/ ]] || fail "Homepage is not an https address: [$(field Homepage)]"

# --- Contents -------------------------------------------------------------------------------
# dpkg-deb -c lists "mode owner/group size date time ./path".
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
expected=$(expected_files "$gui" "$app_id")
if [ "$expected" != "$files" ]; then
  fail "the package's files differ from the expected list (under /usr):"
  diff <(echo "$expected") <(echo "$files") >&2
fi
while read -r mode owner _ _ _ path; do
  expect_eq "owner of $path" root/root "$owner"
  case $mode in
    d*) expect_eq "mode of folder $path" drwxr-xr-x "$mode" ;;
    *)
      relative=${path#./usr/}
      want=-rw-r--r--
      [ "$(expected_mode "$relative")" = 755 ] && want=-rwxr-xr-x
      expect_eq "mode of $path" "$want" "$mode"
      ;;
  esac
done <<<"$listing"
# Everything lives under /usr, nothing in /usr/local or elsewhere.
if awk '{ print $6 }' <<<"$listing" | grep -vE '^\./(usr/.*)?$' >&2; then
  fail "the package has files outside /usr"
fi

dpkg-deb -x "$deb" "$work/root"
for program in $(grep '^bin/' <<<"$expected"); do
  description=$(file -b "$work/root/usr/$program")
  [[ $description == ELF*", stripped"* ]] || fail "$program is not a stripped program: $description"
  # The compiler's version strings are noise in a package; Debian's own stripping drops them.
  if readelf -S -W "$work/root/usr/$program" | grep -qE '\] \.comment '; then
    fail "$program keeps its .comment section"
  fi
  # Stack protector, fortified libc calls, full RELRO (read-only relocations and immediate
  # binding), PIE and control-flow protection: hardening-check fails on any one missing.
  case $hardening in
    all) options=() ;;
    nofortify) options=(--nofortify) ;;
    none) continue ;;
    *) fail "unknown hardening [$hardening]"; continue ;;
  esac
  if ! hardening-check "${options[@]}" "$work/root/usr/$program" >"$work/hardening.log" 2>&1; then
    fail "hardening-check${options[*]:+ ${options[*]}} $program: $(cat "$work/hardening.log")"
  fi
done
[ "$hardening" = none ] && echo "hardening-check not run: this build has ORLINDE_HARDENING off"
expect_eq "the packaged orlinde-cli 1+1" "1+1=2" "$("$work/root/usr/bin/orlinde-cli" "1+1" 2>&1)"

# The package's history names its version.
if gzip -dc "$work/root/usr/share/doc/orlinde/changelog.gz" >"$work/changelog" 2>/dev/null; then
  expect_eq "newest changelog entry, the package's version" "$(field Version)" \
    "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)"
else
  fail "the package has no readable changelog.gz"
fi

# --- lintian ----------------------------------------------------------------------------------
# Debian's own checks of a binary package: no error and no warning. The informational tags are
# shown too, for whoever reads the log. Running as root only adds a note on standard error.
lintian --info --display-info --no-tag-display-limit "$deb" >"$work/lintian.log" 2>"$work/lintian.err"
status=$?
grep -vE '^N:' "$work/lintian.log" | sed 's/^/lintian: /'
if grep -E '^[EW]: ' "$work/lintian.log" >/dev/null; then
  fail "lintian reports errors or warnings:$(printf '\n'; cat "$work/lintian.log")"
fi
# An exit status of 2 means lintian itself failed; 1 follows from the tags checked above.
[ "$status" -le 1 ] || fail "lintian could not check the package: $(cat "$work/lintian.err")"

finish
