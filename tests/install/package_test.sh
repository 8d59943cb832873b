#!/usr/bin/env bash
# Builds the Debian packages from the source tree with scripts/package.sh (dpkg-buildpackage and
# debian/rules, without the build-time tests, which the rest of the test run covers) into a
# temporary folder, and inspects both binary packages with dpkg-deb: their names, their control
# fields (the dependencies computed from the binaries above all, and that orlinde-cli needs no
# Qt, X or Wayland library even indirectly), their file lists, owners and modes, and that the
# binaries they ship are stripped, hardened and run; then lintian --pedantic judges the upload
# as a whole, the source package included. Nothing is installed on the machine.
#
# Usage: package_test.sh SOURCE_DIR VERSION APP_ID
set -uo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

source_dir=$1 version=$2 app_id=$3
need git dpkg dpkg-deb dpkg-buildpackage dpkg-parsechangelog dpkg-query apt-cache file readelf \
  hardening-check lintian

work=$(mktemp -d "${TMPDIR:-/tmp}/orlinde-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A group-writable umask, as on many desktops: the packages' modes must not follow it.
umask 0002
start=$SECONDS
if ! DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" "$source_dir/scripts/package.sh" "$work/out" \
  >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log" >&2
  fail "scripts/package.sh failed"
  finish
fi
echo "packages built in $((SECONDS - start)) s"

arch=$(dpkg --print-architecture)
expect_eq "files built" "$(printf '%s\n' \
  "orlinde-cli-dbgsym_${version}_$arch.deb" "orlinde-cli_${version}_$arch.deb" \
  "orlinde-dbgsym_${version}_$arch.deb" "orlinde_$version.dsc" "orlinde_$version.tar.xz" \
  "orlinde_${version}_$arch.buildinfo" "orlinde_${version}_$arch.changes" \
  "orlinde_${version}_$arch.deb" | LC_ALL=C sort)" \
  "$(cd "$work/out" && ls -A | LC_ALL=C sort)"

# The engine is compiled into both programs from duktape-dev's source, which both name.
duktape=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' duktape-dev)

# The files of one package under /usr, one a line, sorted: the install's files split between
# the two (orlinde-cli's own, and the window's all others), and each package's own licence and
# history from debhelper in place of the install's shared ones.
package_files() {
  local package=$1
  {
    expected_files ON "$app_id" | grep -v '^share/doc/' |
      if [ "$package" = orlinde-cli ]; then grep orlinde-cli; else grep -v orlinde-cli; fi
    echo "share/doc/$package/changelog.gz"
    echo "share/doc/$package/copyright"
  } | LC_ALL=C sort
}

# The packages that the named packages need, following Depends and Pre-Depends all the way down
# in this machine's package lists, one a line.
dependency_closure() {
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$@" 2>/dev/null | grep -v '^ ' | tr -d '<>' | LC_ALL=C sort -u
}

check_package() {
  local package=$1
  local deb=$work/out/${package}_${version}_$arch.deb
  [ -f "$deb" ] || { fail "$package: no package built"; return; }
  field() { dpkg-deb -f "$deb" "$1"; }

  # --- Control fields -----------------------------------------------------------------------
  expect_eq "$package: Package" "$package" "$(field Package)"
  expect_eq "$package: Version" "$version" "$(field Version)"
  expect_eq "$package: Architecture" "$arch" "$(field Architecture)"
  expect_eq "$package: Section" math "$(field Section)"
  expect_eq "$package: Built-Using" "$duktape" "$(field Built-Using)"
  local maintainer pattern
  maintainer=$(field Maintainer)
  pattern='^[^<]*[^< ] <[^@ ]+@[^> ]+>$'
  [[ $maintainer =~ $pattern ]] || fail "$package: Maintainer is not «name <address>»: [$maintainer]"
  [ -n "$(field Description)" ] || fail "$package: no description"
  [[ $(field Homepage) == https://*/ ]] ||
    fail "$package: Homepage is not an https address: [$(field Homepage)]"

  # Depends as computed by dpkg-shlibdeps: the libraries the binaries link, each versioned. The
  # math functions come from MPFR; the window draws its pictures from SVG, with Qt's SVG library.
  local depends needed name
  depends=$(field Depends)
  needed=(libc6 'libstdc\+\+6' libmpfr6)
  [ "$package" = orlinde ] && needed+=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6)
  for name in "${needed[@]}"; do
    pattern="(^|, )$name \\(>= [^)]+\\)(,|$)"
    [[ $depends =~ $pattern ]] || fail "$package: Depends lacks a versioned $name: [$depends]"
  done
  [[ $depends == *'${'* ]] && fail "$package: Depends holds an unexpanded variable: [$depends]"
  # The command-line tool must install on a machine without a display: nothing it needs, directly
  # or through its dependencies, may be a toolkit, display or graphics library. The window's own
  # closure, which must hold Qt, shows that the search reaches that far.
  local closure toolkit direct
  read -ra direct <<<"$(sed 's/ ([^)]*)//g; s/[|,]/ /g' <<<"$depends")"
  closure=$(dependency_closure "${direct[@]}")
  toolkit=$(grep -E '^(libqt|qt6-|libx11|libxcb|libxkb|libwayland|libgl|libegl|libopengl|libvulkan|libfontconfig|libfreetype|libdbus)' <<<"$closure")
  if [ "$package" = orlinde-cli ]; then
    [ -z "$toolkit" ] || fail "orlinde-cli needs toolkit or display packages: $(xargs <<<"$toolkit")"
    expect_eq "orlinde-cli: Recommends" "" "$(field Recommends)"
  else
    grep -qx libqt6core6 <<<"$toolkit" ||
      fail "the window's dependency closure lacks Qt, so the check of orlinde-cli's proves nothing"
    # The window's captions need a Chinese font, and Qt's own texts come translated.
    expect_eq "orlinde: Recommends" \
      "fonts-noto-cjk | fonts-wqy-microhei, orlinde-cli, qt6-translations-l10n" "$(field Recommends)"
  fi

  # --- Contents -----------------------------------------------------------------------------
  # dpkg-deb -c lists "mode owner/group size date time ./path".
  local listing files expected
  listing=$(dpkg-deb -c "$deb")
  files=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
  expected=$(package_files "$package")
  if [ "$expected" != "$files" ]; then
    fail "$package: the files differ from the expected list (under /usr):"
    diff <(echo "$expected") <(echo "$files") >&2
  fi
  local mode owner path relative want
  while read -r mode owner _ _ _ path; do
    expect_eq "$package: owner of $path" root/root "$owner"
    case $mode in
      d*) expect_eq "$package: mode of folder $path" drwxr-xr-x "$mode" ;;
      *)
        relative=${path#./usr/}
        want=-rw-r--r--
        [ "$(expected_mode "$relative")" = 755 ] && want=-rwxr-xr-x
        expect_eq "$package: mode of $path" "$want" "$mode"
        ;;
    esac
  done <<<"$listing"
  if awk '{ print $6 }' <<<"$listing" | grep -vE '^\./(usr/.*)?$' >&2; then
    fail "$package: files outside /usr"
  fi

  local root=$work/root/$package program description
  mkdir -p "$root" && dpkg-deb -x "$deb" "$root"
  for program in $(grep '^bin/' <<<"$expected"); do
    description=$(file -b "$root/usr/$program")
    [[ $description == ELF*", stripped"* ]] || fail "$program is not a stripped program: $description"
    # The compiler's version strings are noise in a package; dh_strip drops them.
    if readelf -S -W "$root/usr/$program" | grep -qE '\] \.comment '; then
      fail "$program keeps its .comment section"
    fi
    # Stack protector, fortified libc calls, full RELRO (read-only relocations and immediate
    # binding), PIE and control-flow protection: hardening-check fails on any one missing.
    if ! hardening-check "$root/usr/$program" >"$work/hardening.log" 2>&1; then
      fail "hardening-check $program: $(cat "$work/hardening.log")"
    fi
  done
  if [ "$package" = orlinde-cli ]; then
    expect_eq "the packaged orlinde-cli 1+1" "1+1=2" "$("$root/usr/bin/orlinde-cli" "1+1" 2>&1)"
  else
    expect_eq "the packaged orlinde --version, without a display" "orlinde $version" \
      "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/orlinde" --version 2>&1)"
  fi

  # Each package's history names its version, and its licence is debian/copyright.
  local doc=$root/usr/share/doc/$package
  if gzip -dc "$doc/changelog.gz" >"$work/changelog" 2>/dev/null; then
    expect_eq "$package: newest changelog entry, the package's version" "$version" \
      "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)"
  else
    fail "$package: no readable changelog.gz"
  fi
  cmp -s "$doc/copyright" "$source_dir/debian/copyright" ||
    fail "$package: its copyright file is not debian/copyright"
}

check_package orlinde
check_package orlinde-cli

# --- lintian ----------------------------------------------------------------------------------
# Debian's own checks of the source package and both binary packages, pedantic ones included: no
# error and no warning. The other tags are shown, for whoever reads the log. Running as root only
# adds a note on standard error.
lintian --pedantic --info --display-info --no-tag-display-limit \
  "$work/out/orlinde_${version}_$arch.changes" >"$work/lintian.log" 2>"$work/lintian.err"
status=$?
grep -vE '^N:' "$work/lintian.log" | sed 's/^/lintian: /'
if grep -E '^[EW]: ' "$work/lintian.log" >/dev/null; then
  fail "lintian reports errors or warnings:$(printf '\n'; cat "$work/lintian.log")"
fi
# An exit status of 2 means lintian itself failed; 1 follows from the tags checked above.
[ "$status" -le 1 ] || fail "lintian could not check the packages: $(cat "$work/lintian.err")"

finish
